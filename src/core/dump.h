// A small JSON writer for the simulator's state dumps, and the field lists the modules dump through.
//
// Each subsystem writes its own globals under their own names; texts are Latin-1 in the game and
// become UTF-8 here. Numbers that are not finite are written as 0 so the dump stays valid JSON.
//
// A module names the state it dumps once, in a field list beside the definitions, and its dump
// writes that list, so a new global is added to the dump where it is defined:
//   static const StateField MAP_FIELDS[] = {{"mapPage", mapPage}, {"lockShake", lockShake, 1, MAP_LEVELS}};
//   j.fields(MAP_FIELDS);
// A record type gets a list of its members that must add up to the whole record, so a member added to
// the record and not to its list stops the build:
//   constexpr RecordField PARTICLE_FIELDS[] = {RECORD_FIELD(Particle, kind), RECORD_FIELD(Particle, x)};
//   static_assert(recordBytes(PARTICLE_FIELDS) == sizeof(Particle));
//   j.record(PARTICLE_FIELDS, particles[i]);
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>

#include "platform/platform.h"

// One global of a module's field list: a number, a text, or the entries first..last of a table.
struct StateField {
  enum Kind { INT, FLOAT, TEXT, INTS, FLOATS, TEXTS };
  const char* name;
  Kind kind;
  const void* at;
  int first = 0, last = 0;

  StateField(const char* n, const int& v) : name(n), kind(INT), at(&v) {}
  StateField(const char* n, const float& v) : name(n), kind(FLOAT), at(&v) {}
  StateField(const char* n, const std::string& v) : name(n), kind(TEXT), at(&v) {}
  StateField(const char* n, const int* t, int f, int l) : name(n), kind(INTS), at(t), first(f), last(l) {}
  StateField(const char* n, const float* t, int f, int l) : name(n), kind(FLOATS), at(t), first(f), last(l) {}
  StateField(const char* n, const std::string* t, int f, int l) : name(n), kind(TEXTS), at(t), first(f), last(l) {}
  // Anything else (a bool, a whole table without its range) would bind to a temporary or lose its
  // range: it has no place in a list.
  template <typename T>
  StateField(const char*, const T&) = delete;
};

// One member of a record type's field list. Tables are written from entry 1 to their last entry, as
// the game counts them. A member the list cannot write (an image handle) or one the dump routine
// writes itself (a table of changing length) is still listed, through byHand, so the record's size
// still adds up.
struct RecordField {
  const char* name;
  int kind;  // a StateField::Kind, or -1 for a member written by hand
  std::size_t offset, bytes;
  int first, last;
};

template <typename T>
constexpr RecordField recordField(const char* name, std::size_t offset) {
  using E = std::remove_all_extents_t<T>;
  constexpr bool table = std::is_array_v<T> && std::rank_v<T> == 1;
  int kind = -1;
  if constexpr (std::is_same_v<T, int>) kind = StateField::INT;
  if constexpr (std::is_same_v<T, float>) kind = StateField::FLOAT;
  if constexpr (table && std::is_same_v<E, int>) kind = StateField::INTS;
  if constexpr (table && std::is_same_v<E, float>) kind = StateField::FLOATS;
  int last = 0;
  if constexpr (table) last = int(std::extent_v<T>) - 1;
  return RecordField{name, kind, offset, sizeof(T), 1, last};
}
#define RECORD_FIELD(Record, member) recordField<decltype(Record::member)>(#member, offsetof(Record, member))

constexpr RecordField byHand(RecordField f) {
  f.kind = -1;
  return f;
}

template <std::size_t N>
constexpr std::size_t recordBytes(const RecordField (&list)[N]) {
  std::size_t sum = 0;
  for (const RecordField& f : list) sum += f.bytes;
  return sum;
}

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

  // Every global of a module's field list, in its order.
  template <std::size_t N>
  void fields(const StateField (&list)[N]) {
    for (const StateField& f : list) writeField(f.name, f.kind, f.at, f.first, f.last);
  }
  // The members of one record, in its list's order; the members written by hand are left out.
  template <typename R, std::size_t N>
  void record(const RecordField (&list)[N], const R& r) {
    const char* base = reinterpret_cast<const char*>(&r);
    for (const RecordField& f : list)
      if (f.kind >= 0) writeField(f.name, f.kind, base + f.offset, f.first, f.last);
  }

 private:
  void value(int v) { value(static_cast<long long>(v)); }
  void value(float v) { value(static_cast<double>(v)); }
  void writeField(const char* name, int kind, const void* at, int first, int last) {
    switch (kind) {
      case StateField::INT: field(name, *static_cast<const int*>(at)); break;
      case StateField::FLOAT: field(name, *static_cast<const float*>(at)); break;
      case StateField::TEXT: field(name, *static_cast<const std::string*>(at)); break;
      case StateField::INTS: table(name, static_cast<const int*>(at), first, last); break;
      case StateField::FLOATS: table(name, static_cast<const float*>(at), first, last); break;
      case StateField::TEXTS: table(name, static_cast<const std::string*>(at), first, last); break;
      default: break;
    }
  }
};
