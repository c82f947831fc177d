// A small JSON writer for the simulator's state dumps.
//
// Each subsystem writes its own globals under their own names; texts are Latin-1 in the game and
// become UTF-8 here. Numbers that are not finite are written as 0 so the dump stays valid JSON.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/platform.h"

struct JsonWriter {
  std::string out;
  bool needComma = false;

  void key(const char* name) {
    if (needComma) out += ',';
    out += '"';
    out += name;
    out += "\":";
    needComma = true;
  }
  void value(long long v) { out += std::to_string(v); }
  void value(double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    out += buf;
  }
  void value(const std::string& latin1) {
    out += '"';
    for (unsigned char c : pf::latin1ToUtf8(latin1)) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += char(c);
      } else if (c < 32) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      } else {
        out += char(c);
      }
    }
    out += '"';
  }
  void field(const char* name, int v) { key(name), value(static_cast<long long>(v)); }
  void field(const char* name, long long v) { key(name), value(v); }
  void field(const char* name, float v) { key(name), value(static_cast<double>(v)); }
  void field(const char* name, double v) { key(name), value(v); }
  void field(const char* name, const std::string& v) { key(name), value(v); }
  // An array of a table's entries first..last.
  template <typename T>
  void table(const char* name, const T* entries, int first, int last) {
    key(name);
    out += '[';
    for (int i = first; i <= last; i++) {
      if (i > first) out += ',';
      value(entries[i]);
    }
    out += ']';
  }
  void beginObject(const char* name) {
    if (name) key(name);
    else if (needComma) out += ',';
    out += '{';
    needComma = false;
  }
  void endObject() {
    out += '}';
    needComma = true;
  }
  void beginArray(const char* name) {
    key(name);
    out += '[';
    needComma = false;
  }
  void endArray() {
    out += ']';
    needComma = true;
  }

 private:
  void value(int v) { value(static_cast<long long>(v)); }
  void value(float v) { value(static_cast<double>(v)); }
};
