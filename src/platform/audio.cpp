// Palmora platform layer: sounds and the mixer
//
// Sounds are Ogg Vorbis files decoded whole into memory as 16-bit samples at the mix rate; long ones
// (music, ambience) stream instead: the compressed file stays in memory and the game thread decodes
// a few seconds ahead, block by block, into a ring the mixer reads (feedStreams). Up to
// MAX_CHANNELS of them play at once on channels with their own volume and pan; mixAudio adds them
// into interleaved stereo floats and a soft limiter keeps the sum inside [-1, 1].
//
// Depends on: libvorbisfile (decoding), SDL2 (the audio device and its lock).
//
// Threads: with a device open, SDL calls mixAudio from its own thread with the device lock held;
// every channel operation of the game takes the same lock, so operations take effect in call order
// and never half-way through a mix. The callback neither allocates nor frees: a sound that ends is
// only marked, and its memory is let go by the game thread when the slot is reused.
//
// No device (headless, or none could be opened): advanceAudioWithoutDevice mixes and discards the
// frames one game frame lasts, so channels still start, run and end on the game's time.
//
// Channel numbers: slot + MAX_CHANNELS x generation. Every new use of a slot raises its generation,
// so a number kept after its sound ended and the slot was reused points at nothing any more.
//
// Sounds loaded beside the game (loadSoundBeside: the game's effects at start-up) are decoded by one
// worker thread in the order asked, so the start does not wait for every file's set-up; the first
// use of such a sound waits for its turn if it must. The worker only decodes: the sound's handle is
// filled in on the game's thread, before any channel plays it.
//
// Limitations: mono and stereo files only; at most MAX_SOUND_SECONDS of audio per file; linear
// interpolation when a file's rate differs from MIX_RATE (such files are decoded whole). A streamed
// sound plays on one channel at a time: playing it again starts the stream over.
//
// [SECTION] Sounds      loadSound, loadSoundBeside, soundLength, soundChannels, soundRate
// [SECTION] Channels    allocChannel, playSound, cueSound, stopChannel, pauseChannel, resumeChannel,
//                       channelPlaying, setChannelVolume, setChannelPan
// [SECTION] Mixer       mixAudio
// [SECTION] Device      openAudioDevice, closeAudioDevice, audioDeviceOpen, advanceAudioWithoutDevice
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include "platform/internal.h"

namespace pf {

static constexpr int MAX_CHANNELS = 64;
static constexpr int MAX_SOUND_SECONDS = 20 * 60;  // a whole music track fits; a broken header does not
static constexpr int MIN_FILE_RATE = 4000;
static constexpr int MAX_FILE_RATE = 192000;
static constexpr float MAX_CHANNEL_VOLUME = 1.25f;
static constexpr int DEVICE_BUFFER_FRAMES = 1024;
static constexpr int SCRATCH_FRAMES = 1024;
// The limiter passes the mix untouched up to this level and bends everything above it smoothly
// towards 1, so a burst of effects gets louder without crackling.
static constexpr float LIMIT_KNEE = 0.9f;

static constexpr int STREAM_MIN_SECONDS = 8;   // longer files stream
static constexpr int STREAM_RING_FRAMES = 3 * MIX_RATE;  // decoded ahead: rides out a slow frame
static constexpr int STREAM_BLOCK_FRAMES = 4096;

// A streamed sound's decoder. The game thread decodes into ring positions at and after `written`,
// which the mixer does not read; the mixer reads [position, written) of its channel. `written` and
// `ended` change only under the device lock.
struct StreamState {
  std::vector<unsigned char> file;  // the compressed Ogg file
  size_t readAt = 0;
  OggVorbis_File vf{};  // zeroed, so that clearing one never opened is harmless
  std::vector<int16_t> ring;  // STREAM_RING_FRAMES x channels
  long long written = 0;      // frames decoded since the (re)start, loops included
  bool ended = false;         // a one-shot decoded to its end, or damage stopped it
  ~StreamState() { ov_clear(&vf); }
};

// A sound: frames x channels samples at MIX_RATE, interleaved when stereo; or a stream.
struct PendingSound;

struct SoundData {
  std::shared_ptr<PendingSound> pending;  // being decoded beside the game: see settle
  std::vector<int16_t> samples;
  int frames = 0;        // frames in samples (a stream: 1 while it has audio)
  int channels = 1;      // 1 or 2
  int fileFrames = 0;    // frames and rate as the file has them
  int fileRate = MIX_RATE;
  bool loop = false;
  std::unique_ptr<StreamState> stream;
};

enum ChannelState { CH_FREE, CH_ALLOCATED, CH_PLAYING, CH_PAUSED, CH_ENDED };

struct ChannelSlot {
  int generation = 0;
  ChannelState state = CH_FREE;
  Sound sound;               // kept while the slot refers to it; released by the game thread
  int position = 0;          // next frame to mix
  long long streamPosition = 0;  // the same for a streamed sound, counted like its `written`
  float volume = 1, pan = 0;
  float gainLeft = 1, gainRight = 1;  // gains the last mix ended with
  bool fresh = true;         // not mixed yet: take the target gains at once instead of gliding
};

static struct {
  ChannelSlot slots[MAX_CHANNELS];
  SDL_AudioDeviceID device = 0;
  bool subsystemStarted = false;
  float scratch[SCRATCH_FRAMES * 2];
  long long pendingMicroFrames = 0;  // frames owed to advanceAudioWithoutDevice, x 1000
  bool warnedFull = false;
} mixer;

// Holds the device lock for the scope of a channel operation (no-op without a device).
struct AudioLock {
  AudioLock() {
    if (mixer.device) SDL_LockAudioDevice(mixer.device);
  }
  ~AudioLock() {
    if (mixer.device) SDL_UnlockAudioDevice(mixer.device);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Sounds
// ---------------------------------------------------------------------------------------------------

// Linear interpolation from rate to MIX_RATE; the first and last frames stay where they are.
static void resampleToMixRate(SoundData& s, const std::vector<int16_t>& in, int inFrames, int rate) {
  int ch = s.channels;
  long long outFrames = (static_cast<long long>(inFrames - 1) * MIX_RATE) / rate + 1;
  s.samples.resize(static_cast<size_t>(outFrames) * static_cast<size_t>(ch));
  for (long long j = 0; j < outFrames; j++) {
    // Source position j x rate / MIX_RATE as a whole frame and a fraction.
    long long num = j * rate;
    long long k = num / MIX_RATE;
    float frac = static_cast<float>(num % MIX_RATE) / static_cast<float>(MIX_RATE);
    long long k1 = k + 1 < inFrames ? k + 1 : k;
    for (int c = 0; c < ch; c++) {
      float a = in[static_cast<size_t>(k * ch + c)];
      float b = in[static_cast<size_t>(k1 * ch + c)];
      float v = a + (b - a) * frac;
      s.samples[static_cast<size_t>(j * ch + c)] = static_cast<int16_t>(std::lround(v));
    }
  }
  s.frames = static_cast<int>(outFrames);
}

// vorbisfile reading the compressed file from memory.
static size_t streamRead(void* to, size_t size, size_t count, void* source) {
  StreamState& st = *static_cast<StreamState*>(source);
  size_t want = size * count, left = st.file.size() - st.readAt;
  if (want > left) want = left;
  if (want == 0) return 0;  // an empty file has no bytes to copy from, not even a pointer to them
  std::memcpy(to, st.file.data() + st.readAt, want);
  st.readAt += want;
  return size ? want / size : 0;
}

static int streamSeek(void* source, ogg_int64_t offset, int whence) {
  StreamState& st = *static_cast<StreamState*>(source);
  long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(st.readAt)
                                                                 : static_cast<long long>(st.file.size());
  long long to = base + offset;
  if (to < 0 || to > static_cast<long long>(st.file.size())) return -1;
  st.readAt = static_cast<size_t>(to);
  return 0;
}

static long streamTell(void* source) { return static_cast<long>(static_cast<StreamState*>(source)->readAt); }

// Decodes up to `frames` frames at ring position `written`, looping or ending at the file's end.
// Runs on the game thread without the lock; returns the frames decoded and whether the file ended.
static long long decodeAhead(SoundData& snd, long long written, long long frames, bool& ended) {
  StreamState& st = *snd.stream;
  const int ch = snd.channels;
  long long done = 0;
  int section = 0;
  char buffer[STREAM_BLOCK_FRAMES * 4];
  bool rewound = false;
  while (done < frames) {
    long long room = std::min<long long>(frames - done, STREAM_RING_FRAMES - (written + done) % STREAM_RING_FRAMES);
    long want = static_cast<long>(std::min<long long>(room * ch * 2, sizeof buffer));
    long got = ov_read(&st.vf, buffer, static_cast<int>(want), 0, 2, 1, &section);
    if (got == OV_HOLE) continue;
    if (got <= 0) {
      // The end (or damage): a loop starts over, unless it just did and still found nothing.
      if (snd.loop && !rewound && ov_pcm_seek(&st.vf, 0) == 0) {
        rewound = true;
        continue;
      }
      ended = true;
      break;
    }
    vorbis_info* vi = ov_info(&st.vf, section);
    if (!vi || vi->channels != ch || vi->rate != MIX_RATE) {
      ended = true;
      break;
    }
    rewound = false;
    long long count = got / (2 * ch);
    std::memcpy(st.ring.data() + static_cast<size_t>((written + done) % STREAM_RING_FRAMES) * ch, buffer,
                static_cast<size_t>(count) * ch * 2);
    done += count;
  }
  return done;
}

// The whole compressed file, when it is a regular file of a sound's size. The largest sound the
// game ships is little over a megabyte; anything near the limit is not one of them.
constexpr long long MAX_SOUND_FILE_BYTES = 64ll << 20;
static bool readSoundFile(const std::string& path, std::vector<unsigned char>& bytes) {
  FILE* f = openForReading(path);
  if (!f) return false;
  struct stat st;
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {  // a folder opens, but is no sound
    std::fclose(f);
    return false;
  }
  if (st.st_size > MAX_SOUND_FILE_BYTES) {
    std::fclose(f);
    print("loadSound: far too large to be a sound, not read: " + path);
    return false;
  }
  bytes.clear();
  bytes.reserve(static_cast<size_t>(st.st_size));
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 &&
         static_cast<long long>(bytes.size() + n) <= MAX_SOUND_FILE_BYTES)
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return true;
}

// A long file opened for streaming, its first seconds decoded.
static Sound openStream(std::vector<unsigned char>&& bytes, const std::string& path, int channels, int totalFrames,
                        bool loop) {
  auto s = std::make_shared<SoundData>();
  s->stream = std::make_unique<StreamState>();
  StreamState& st = *s->stream;
  st.file = std::move(bytes);
  ov_callbacks io = {streamRead, streamSeek, nullptr, streamTell};
  if (ov_open_callbacks(&st, &st.vf, nullptr, 0, io) != 0) {
    s->stream.reset();  // vf was cleared by the failed open
    print("loadSound: not an Ogg Vorbis file: " + path);
    return nullptr;
  }
  s->channels = channels;
  s->fileFrames = totalFrames;
  s->fileRate = MIX_RATE;
  s->loop = loop;
  s->frames = 1;
  st.ring.assign(static_cast<size_t>(STREAM_RING_FRAMES) * channels, 0);
  bool ended = false;
  st.written = decodeAhead(*s, 0, STREAM_RING_FRAMES, ended);
  st.ended = ended;
  if (st.written <= 0) {
    print("loadSound: no audio in " + path);
    return nullptr;
  }
  return s;
}

// A stream played anew starts over; while nothing overwrote its start in the ring, that is free.
static void restartStream(SoundData& snd);

// Decodes the whole Ogg Vorbis file. Null when it is missing, not Ogg Vorbis, has more than two
// channels or an absurd rate or length, or holds no audio at all. Never trusts the header's length
// for more than a size hint.
static Sound decodeSound(const std::string& path, int flags) {
  // Decoded from a copy in memory: vorbisfile seeks about the file as it opens it, and a file that
  // changes under it meanwhile (replaced while the game runs) could keep it seeking for ever.
  StreamState file;
  if (!readSoundFile(path, file.file)) return nullptr;
  OggVorbis_File vf;
  ov_callbacks io = {streamRead, streamSeek, nullptr, streamTell};
  if (ov_open_callbacks(&file, &vf, nullptr, 0, io) != 0) {
    print("loadSound: not an Ogg Vorbis file: " + path);
    return nullptr;
  }
  vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < MIN_FILE_RATE ||
      info->rate > MAX_FILE_RATE) {
    print("loadSound: unsupported channels or rate: " + path);
    ov_clear(&vf);
    return nullptr;
  }
  int channels = info->channels;
  int rate = static_cast<int>(info->rate);
  long long maxFrames = static_cast<long long>(rate) * MAX_SOUND_SECONDS;
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > maxFrames) {
    print("loadSound: too long: " + path);
    ov_clear(&vf);
    return nullptr;
  }

  if (rate == MIX_RATE && total > static_cast<long long>(rate) * STREAM_MIN_SECONDS) {
    ov_clear(&vf);
    return openStream(std::move(file.file), path, channels, static_cast<int>(total), (flags & SOUND_LOOP) != 0);
  }

  std::vector<int16_t> pcm;
  if (total > 0) pcm.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
  char buffer[8192];
  int section = 0;
  int firstSection = -1;
  for (;;) {
    long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the data: skip it and go on
    if (got <= 0) break;           // end of file, or damage we cannot read past
    // A chained file may switch format; keep the first part rather than mixing formats.
    if (firstSection < 0) firstSection = section;
    if (section != firstSection) {
      vorbis_info* vi = ov_info(&vf, section);
      if (!vi || vi->channels != channels || vi->rate != rate) break;
    }
    size_t count = static_cast<size_t>(got) / 2;
    if (pcm.size() + count > static_cast<size_t>(maxFrames) * static_cast<size_t>(channels)) break;
    size_t at = pcm.size();
    pcm.resize(at + count);
    std::memcpy(pcm.data() + at, buffer, count * 2);
  }
  ov_clear(&vf);

  int frames = static_cast<int>(pcm.size() / static_cast<size_t>(channels));
  if (frames <= 0) {
    print("loadSound: no audio in " + path);
    return nullptr;
  }
  auto s = std::make_shared<SoundData>();
  s->channels = channels;
  s->fileFrames = frames;
  s->fileRate = rate;
  s->loop = (flags & SOUND_LOOP) != 0;
  pcm.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  if (rate == MIX_RATE) {
    s->samples = std::move(pcm);
    s->frames = frames;
  } else {
    resampleToMixRate(*s, pcm, frames, rate);
  }
  return s;
}

// A stream played anew starts over; while nothing overwrote its start in the ring, that is free.
static void restartStream(SoundData& snd) {
  StreamState& st = *snd.stream;
  {
    AudioLock lock;
    if (st.written <= STREAM_RING_FRAMES) return;
    st.written = 0;  // another channel still on it waits for the new start
    st.ended = false;
  }
  ov_pcm_seek(&st.vf, 0);
  bool ended = false;
  long long got = decodeAhead(snd, 0, STREAM_RING_FRAMES, ended);
  AudioLock lock;
  st.written = got;
  st.ended = ended;
}

// Tops up every stream a channel plays or holds paused, up to a ring ahead of its slowest channel.
// The game thread calls it once a frame (flip) and before mixing without a device.
void feedStreams() {
  struct Need {
    Sound sound;
    long long from, upTo;
  };
  Need needs[MAX_CHANNELS];
  int count = 0;
  {
    AudioLock lock;
    for (ChannelSlot& c : mixer.slots) {
      if ((c.state != CH_PLAYING && c.state != CH_PAUSED) || !c.sound || !c.sound->stream) continue;
      const StreamState& st = *c.sound->stream;
      if (st.ended) continue;
      int k = 0;
      while (k < count && needs[k].sound != c.sound) k++;
      if (k == count) needs[count++] = {c.sound, st.written, c.streamPosition + STREAM_RING_FRAMES};
      else needs[k].upTo = std::min(needs[k].upTo, c.streamPosition + STREAM_RING_FRAMES);
    }
  }
  for (int k = 0; k < count; k++) {
    Need& n = needs[k];
    if (n.upTo - n.from < STREAM_BLOCK_FRAMES) continue;
    bool ended = false;
    long long got = decodeAhead(*n.sound, n.from, n.upTo - n.from, ended);
    AudioLock lock;
    StreamState& st = *n.sound->stream;
    if (st.written != n.from) continue;  // restarted meanwhile
    st.written += got;
    st.ended = ended;
  }
}

// A sound decoded beside the game: its file and what the worker made of it.
struct PendingSound {
  std::string path;
  int flags = 0;
  bool done = false;
  Sound result;  // null when the file could not be decoded (the worker said why)
};

namespace {
struct SoundWorker {
  std::mutex mu;
  std::condition_variable wake, finished;
  std::deque<std::shared_ptr<PendingSound>> queue;
  std::thread thread;
  bool quit = false;

  ~SoundWorker() {
    {
      std::lock_guard<std::mutex> lock(mu);
      quit = true;
      queue.clear();
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

  void loop() {
    for (;;) {
      std::shared_ptr<PendingSound> job;
      {
        std::unique_lock<std::mutex> lock(mu);
        wake.wait(lock, [&] { return quit || !queue.empty(); });
        if (quit) return;
        job = queue.front();
      }
      // A sound nobody holds any more (the queue and this turn are all) is not worth decoding.
      Sound decoded = job.use_count() > 2 ? decodeSound(job->path, job->flags) : nullptr;
      {
        std::lock_guard<std::mutex> lock(mu);
        job->result = std::move(decoded);
        job->done = true;
        // The queue may have been emptied meanwhile (the program ending).
        if (!queue.empty() && queue.front() == job) queue.pop_front();
      }
      finished.notify_all();
    }
  }

  void add(const std::shared_ptr<PendingSound>& job) {
    std::lock_guard<std::mutex> lock(mu);
    if (!thread.joinable())
      thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "palmora-sound");
        loop();
      });
    queue.push_back(job);
    wake.notify_one();
  }

  // Waits for the job (taking it first when it is still queued) and hands over its result.
  Sound take(const std::shared_ptr<PendingSound>& job) {
    std::unique_lock<std::mutex> lock(mu);
    if (!job->done) {
      auto at = std::find(queue.begin(), queue.end(), job);
      if (at != queue.begin() && at != queue.end()) {
        queue.erase(at);  // not started: decode it here rather than wait for the ones before it
        lock.unlock();
        Sound decoded = decodeSound(job->path, job->flags);
        lock.lock();
        job->result = std::move(decoded);
        job->done = true;
      }
      finished.wait(lock, [&] { return job->done; });
    }
    return std::move(job->result);
  }
};
SoundWorker& soundWorker() {
  static SoundWorker w;
  return w;
}

// Makes a sound loaded beside the game whole, on the game's thread; a file that failed to decode
// leaves a silent sound of no length.
void settle(SoundData& s) {
  if (!s.pending) return;
  std::shared_ptr<PendingSound> job = std::move(s.pending);
  Sound decoded = soundWorker().take(job);
  if (!decoded) return;
  s.samples = std::move(decoded->samples);
  s.frames = decoded->frames;
  s.channels = decoded->channels;
  s.fileFrames = decoded->fileFrames;
  s.fileRate = decoded->fileRate;
  s.loop = decoded->loop;
  s.stream = std::move(decoded->stream);
}
}  // namespace

namespace {
std::vector<std::shared_ptr<PendingSound>> prefetchedSounds;
}

void prefetchSounds(const std::vector<std::string>& paths, int flags) {
  prefetchedSounds.clear();
  for (const std::string& path : paths) {
    auto job = std::make_shared<PendingSound>();
    job->path = path;
    job->flags = flags;
    soundWorker().add(job);
    prefetchedSounds.push_back(std::move(job));
  }
}

Sound loadSound(const std::string& path, int flags) {
  for (size_t i = 0; i < prefetchedSounds.size(); i++) {
    if (prefetchedSounds[i]->flags != flags || nativePath(prefetchedSounds[i]->path) != nativePath(path)) continue;
    std::shared_ptr<PendingSound> job = std::move(prefetchedSounds[i]);
    prefetchedSounds.erase(prefetchedSounds.begin() + long(i));
    return soundWorker().take(job);
  }
  return decodeSound(path, flags);
}

// The same sound as loadSound, decoded on a worker thread. Only a missing file or one that is no
// Ogg file is refused at once; other damage shows when the sound is first used (it stays silent).
Sound loadSoundBeside(const std::string& path, int flags) {
  FILE* f = openForReading(path);
  if (!f) return nullptr;
  char magic[4] = {};
  struct stat st;
  bool ogg = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && std::fread(magic, 1, 4, f) == 4 &&
             std::memcmp(magic, "OggS", 4) == 0;
  std::fclose(f);
  if (!ogg) {
    print("loadSound: not an Ogg Vorbis file: " + path);
    return nullptr;
  }
  auto s = std::make_shared<SoundData>();
  s->pending = std::make_shared<PendingSound>();
  s->pending->path = path;
  s->pending->flags = flags;
  s->loop = (flags & SOUND_LOOP) != 0;
  soundWorker().add(s->pending);
  return s;
}

// Length in frames at the file's own rate (soundLength / soundRate is the duration in seconds).
int soundLength(const Sound& sound) {
  if (!sound) return 0;
  settle(*sound);
  return sound->fileFrames;
}

int soundChannels(const Sound& sound) {
  if (!sound) return 0;
  settle(*sound);
  return sound->channels;
}

int soundRate(const Sound& sound) {
  if (!sound) return 0;
  settle(*sound);
  return sound->fileRate;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Channels
// ---------------------------------------------------------------------------------------------------

// The slot a channel number names, or null when the number is 0, garbage or stale.
static ChannelSlot* slotOf(Channel channel) {
  if (channel <= 0) return nullptr;
  int index = channel % MAX_CHANNELS;
  int generation = channel / MAX_CHANNELS;
  ChannelSlot& s = mixer.slots[index];
  if (s.generation != generation) return nullptr;
  return &s;
}

// Gains of both sides from volume and pan. Pan works as a balance: the side it turns away from
// keeps its level, the other fades to silence at the far end, so the centre plays at the channel's
// volume on both sides.
static void targetGains(const ChannelSlot& s, float& left, float& right) {
  left = s.volume * (s.pan > 0 ? 1.0f - s.pan : 1.0f);
  right = s.volume * (s.pan < 0 ? 1.0f + s.pan : 1.0f);
}

// Takes the lowest slot that is free or whose sound has ended; empty allocated channels only when
// nothing else is left. The slot's previous sound is moved into released so that the caller frees it
// after the lock is gone. Returns the new channel number, 0 when every slot is busy.
static Channel takeSlot(ChannelState state, const Sound& sound, Sound& released) {
  int chosen = -1;
  for (int i = 0; i < MAX_CHANNELS && chosen < 0; i++) {
    if (mixer.slots[i].state == CH_FREE || mixer.slots[i].state == CH_ENDED) chosen = i;
  }
  for (int i = 0; i < MAX_CHANNELS && chosen < 0; i++) {
    if (mixer.slots[i].state == CH_ALLOCATED) chosen = i;
  }
  if (chosen < 0) {
    if (!mixer.warnedFull) print("audio: all channels busy, a sound was dropped");
    mixer.warnedFull = true;
    return 0;
  }
  ChannelSlot& s = mixer.slots[chosen];
  released = std::move(s.sound);
  s.generation++;
  if (s.generation > (INT32_MAX / MAX_CHANNELS) - 1) s.generation = 1;
  s.state = state;
  s.sound = sound;
  s.position = 0;
  s.streamPosition = 0;
  s.volume = 1;
  s.pan = 0;
  s.gainLeft = s.gainRight = 1;
  s.fresh = true;
  return s.generation * MAX_CHANNELS + chosen;
}

// A channel number the game keeps; it holds no sound (playing and cueing hand out fresh channels).
Channel allocChannel() {
  Sound released;
  AudioLock lock;
  return takeSlot(CH_ALLOCATED, nullptr, released);
}

// Starts the sound now on a fresh channel.
Channel playSound(const Sound& sound) {
  if (!sound) return 0;
  settle(*sound);
  if (sound->frames <= 0) return 0;
  if (sound->stream) restartStream(*sound);
  Sound released;
  AudioLock lock;
  return takeSlot(CH_PLAYING, sound, released);
}

// Prepares the sound on a fresh channel, paused at its start; resumeChannel starts it.
Channel cueSound(const Sound& sound) {
  if (!sound) return 0;
  settle(*sound);
  if (sound->frames <= 0) return 0;
  if (sound->stream) restartStream(*sound);
  Sound released;
  AudioLock lock;
  return takeSlot(CH_PAUSED, sound, released);
}

void stopChannel(Channel channel) {
  Sound released;
  AudioLock lock;
  ChannelSlot* s = slotOf(channel);
  if (!s || s->state == CH_FREE) return;
  s->state = CH_ENDED;
  released = std::move(s->sound);
}

// Pausing keeps the position; resuming goes on from there.
void pauseChannel(Channel channel) {
  AudioLock lock;
  ChannelSlot* s = slotOf(channel);
  if (s && s->state == CH_PLAYING) s->state = CH_PAUSED;
}

void resumeChannel(Channel channel) {
  AudioLock lock;
  ChannelSlot* s = slotOf(channel);
  if (s && s->state == CH_PAUSED) s->state = CH_PLAYING;
}

// False when stopped, finished, paused, empty or stale.
bool channelPlaying(Channel channel) {
  AudioLock lock;
  ChannelSlot* s = slotOf(channel);
  return s && s->state == CH_PLAYING;
}

// 0 silent, 1 the file's level, up to MAX_CHANNEL_VOLUME.
void setChannelVolume(Channel channel, float volume) {
  if (!(volume > 0.0f)) volume = 0.0f;  // also catches NaN
  if (volume > MAX_CHANNEL_VOLUME) volume = MAX_CHANNEL_VOLUME;
  AudioLock lock;
  ChannelSlot* s = slotOf(channel);
  if (s && s->state != CH_ENDED && s->state != CH_FREE) s->volume = volume;
}

// -1 full left, 0 centre, +1 full right.
void setChannelPan(Channel channel, float pan) {
  if (!(pan >= -1.0f)) pan = pan < 0.0f ? -1.0f : 0.0f;  // NaN to the centre
  if (pan > 1.0f) pan = 1.0f;
  AudioLock lock;
  ChannelSlot* s = slotOf(channel);
  if (s && s->state != CH_ENDED && s->state != CH_FREE) s->pan = pan;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Mixer
// ---------------------------------------------------------------------------------------------------

// Adds run frames of 16-bit samples into the stereo mix, the gains gliding by their steps.
static inline void addRun(const int16_t* in, int channels, float* o, int run, float& gl, float& gr,
                          float stepLeft, float stepRight) {
  if (channels == 1) {
    for (int i = 0; i < run; i++) {
      float v = in[i];
      o[2 * i] += v * gl;
      o[2 * i + 1] += v * gr;
      gl += stepLeft;
      gr += stepRight;
    }
  } else {
    for (int i = 0; i < run; i++) {
      o[2 * i] += in[2 * i] * gl;
      o[2 * i + 1] += in[2 * i + 1] * gr;
      gl += stepLeft;
      gr += stepRight;
    }
  }
}

// Adds one playing channel into out. Gains glide from the last mix's to the current ones across the
// block, so volume changes made once per game frame do not click.
static void mixChannel(ChannelSlot& s, float* out, int frames) {
  const SoundData& snd = *s.sound;
  float targetLeft, targetRight;
  targetGains(s, targetLeft, targetRight);
  if (s.fresh) {
    s.gainLeft = targetLeft;
    s.gainRight = targetRight;
    s.fresh = false;
  }
  const float scale = 1.0f / 32768.0f;
  float gl = s.gainLeft * scale, gr = s.gainRight * scale;
  const float stepLeft = (targetLeft - s.gainLeft) * scale / static_cast<float>(frames);
  const float stepRight = (targetRight - s.gainRight) * scale / static_cast<float>(frames);
  if (snd.stream) {
    const StreamState& st = *snd.stream;
    long long pos = s.streamPosition;
    int done = 0;
    // Whatever the game thread has not decoded yet plays as silence; the stream goes on from there.
    while (done < frames && pos < st.written && pos >= st.written - STREAM_RING_FRAMES) {
      int at = static_cast<int>(pos % STREAM_RING_FRAMES);
      long long run = std::min<long long>({frames - done, st.written - pos, STREAM_RING_FRAMES - at});
      addRun(st.ring.data() + static_cast<size_t>(at) * snd.channels, snd.channels,
             out + static_cast<size_t>(done) * 2, static_cast<int>(run), gl, gr, stepLeft, stepRight);
      pos += run;
      done += static_cast<int>(run);
    }
    if (st.ended && pos >= st.written) s.state = CH_ENDED;
    s.streamPosition = pos;
    s.gainLeft = targetLeft;
    s.gainRight = targetRight;
    return;
  }
  const int16_t* data = snd.samples.data();
  int pos = s.position;
  int done = 0;
  while (done < frames) {
    if (pos >= snd.frames) {
      if (!snd.loop) {
        s.state = CH_ENDED;
        break;
      }
      pos = 0;
    }
    int run = snd.frames - pos;
    if (run > frames - done) run = frames - done;
    addRun(data + static_cast<size_t>(pos) * snd.channels, snd.channels, out + static_cast<size_t>(done) * 2,
           run, gl, gr, stepLeft, stepRight);
    pos += run;
    done += run;
  }
  // A one-shot that just reached its last frame has ended, not "still playing nothing".
  if (pos >= snd.frames && !snd.loop) s.state = CH_ENDED;
  s.position = pos;
  s.gainLeft = targetLeft;
  s.gainRight = targetRight;
}

// Keeps every sample inside [-1, 1]: unchanged below the knee, then bent smoothly towards 1.
static float limitSample(float v) {
  float a = v < 0 ? -v : v;
  if (a <= LIMIT_KNEE) return v;
  const float room = 1.0f - LIMIT_KNEE;
  float bent = LIMIT_KNEE + room * std::tanh((a - LIMIT_KNEE) / room);
  if (!(bent <= 1.0f)) bent = 1.0f;
  return v < 0 ? -bent : bent;
}

// The mix itself; the caller holds the lock (or there is no device).
static void mixLocked(float* out, int frames) {
  std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
  for (ChannelSlot& s : mixer.slots) {
    if (s.state != CH_PLAYING || !s.sound || s.sound->frames <= 0) continue;
    mixChannel(s, out, frames);
  }
  for (int i = 0; i < frames * 2; i++) out[i] = limitSample(out[i]);
}

// Mixes the next frames of every playing channel into out (interleaved stereo, MIX_RATE).
void mixAudio(float* out, int frames) {
  if (!out || frames <= 0) return;
  if (!mixer.device) feedStreams();
  AudioLock lock;
  mixLocked(out, frames);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Device
// ---------------------------------------------------------------------------------------------------

// SDL's device thread; SDL already holds the device lock around this call.
static void deviceCallback(void*, Uint8* stream, int bytes) {
  mixLocked(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Opens the default output at MIX_RATE, stereo floats (SDL converts if the hardware wants else).
// On failure one log line, and the game goes on without sound output.
bool openAudioDevice() {
  if (mixer.device) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      print(std::string("audio: no sound device (") + SDL_GetError() + ")");
      return false;
    }
    mixer.subsystemStarted = true;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = MIX_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = DEVICE_BUFFER_FRAMES;
  want.callback = deviceCallback;
  SDL_AudioSpec have;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    print(std::string("audio: no sound device (") + SDL_GetError() + ")");
    if (mixer.subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer.subsystemStarted = false;
    return false;
  }
  mixer.device = dev;
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

void closeAudioDevice() {
  if (mixer.device) {
    SDL_CloseAudioDevice(mixer.device);
    mixer.device = 0;
  }
  if (mixer.subsystemStarted) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer.subsystemStarted = false;
  }
}

bool audioDeviceOpen() {
  return mixer.device != 0;
}

// Without a device, plays milliseconds of the mix into nothing so that one-shots end and loops move
// on with the game's frames. Fractions of a frame are carried over, so 50 calls of 20 ms are exactly
// one second of samples.
void advanceAudioWithoutDevice(int milliseconds) {
  if (mixer.device || milliseconds <= 0) return;
  mixer.pendingMicroFrames += static_cast<long long>(milliseconds) * MIX_RATE;
  long long frames = mixer.pendingMicroFrames / 1000;
  mixer.pendingMicroFrames %= 1000;
  while (frames > 0) {
    feedStreams();
    int n = frames > SCRATCH_FRAMES ? SCRATCH_FRAMES : static_cast<int>(frames);
    mixLocked(mixer.scratch, n);
    frames -= n;
  }
}

}  // namespace pf
