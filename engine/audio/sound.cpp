/*
 * Turns registered sound recipes into samples on worker threads and plays them through SDL_mixer.
 * Init copies the catalogue, opens the device and starts the workers; once their jobs are counted
 * done, PollReady joins them and wraps the samples in mixer chunks. Play then goes to Start,
 * directly or through a queue that Update counts down, and Update also moves the fades and clears
 * ended voices. Everything shares the one State behind S(), which has no lock: the workers write
 * just to the Building library and the atomic counters, so the public calls belong on one thread.
 */
#include "engine/audio/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <set>
#include <thread>

#include "engine/base/log.h"
#include "engine/audio/synth.h"

namespace lh::Sound {
namespace {

// Clips made once per process: a second Init (tests, a device reopened) reuses
// them while the catalogue is the same.
struct Library {
    Synth::Catalogue Made;                       // what the clips were made from
    std::vector<std::vector<Synth::Pcm>> Groups;  // indexed like Made.Groups, then by variation
    std::vector<Synth::Pcm> Tracks;              // indexed like Made.Tracks
};

struct Voice {
    int Channel = -1;
    size_t Group = 0;
    float Factor = 1.0f;
    float Fade = 1.0f;
    float FadeRate = 0.0f;  // per second; negative while fading out
};

struct Pending {
    size_t Group = 0;
    // -1 lets Start pick the next variation when the delay ends, so plays made meanwhile take
    // their turn first.
    int Variation = -1;
    float Factor = 1.0f;
    float Remaining = 0.0f;
};

// Music uses two reserved channels so a new playlist can fade in while the old fades out.
struct MusicSlot {
    bool Active = false;
    size_t Track = 0;
    float Fade = 0.0f;
    float Target = 0.0f;
    float Rate = 0.0f;  // change per second toward Target
};

// Slot c plays on mixer channel c, so the music owns channels 0 and 1; Init reserves them to keep
// effects off.
constexpr int MusicChannels = 2;
constexpr size_t MaxHistory = 256;

struct State {
    bool Initialized = false;
    bool Device = false;
    bool Ready = false;
    SoundSettings Settings;
    // The catalogue as registered at Init: the workers and every lookup use this copy.
    std::shared_ptr<const Synth::Catalogue> Catalogue;

    // Owns the samples that the mixer chunks point into, so it must outlive Chunks and
    // TrackChunks. It survives Shutdown for reuse by a later Init.
    std::shared_ptr<Library> Cache;
    std::shared_ptr<Library> Building;
    std::vector<std::thread> Workers;
    std::atomic<int> NextJob{0};
    std::atomic<int> JobsDone{0};
    std::atomic<bool> Cancel{false};
    int JobCount = 0;

    std::vector<std::vector<Mix_Chunk*>> Chunks;
    std::vector<Mix_Chunk*> TrackChunks;

    std::vector<float> GroupVolumes;
    std::vector<size_t> NextVariation;
    float Master = 1.0f;
    float Playlist = 1.0f;
    float Fader = 1.0f, FaderTarget = 1.0f, FaderRate = 0.0f;

    std::vector<Voice> Voices;
    std::vector<Pending> Queue;
    MusicSlot Music[MusicChannels];
    std::string CurrentPlaylist;
    bool PlaylistWaiting = false;

    std::vector<SoundPlay> History;
    double Clock = 0.0;
    std::set<std::string, std::less<>> Reported;
};

State& S() {
    static State s;
    return s;
}

// NaN and both infinities give 0, since std::clamp would pass a NaN through to the mixer volume.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void ReportOnce(const std::string& text) {
    if (S().Reported.insert(text).second) Debug::LogError(text);
}

// Before the first Init the registered catalogue stands in.
const Synth::Catalogue& Cat() { return S().Catalogue ? *S().Catalogue : Synth::Registered(); }

int GroupIndex(std::string_view name) { return Cat().GroupIndex(name); }
int TrackIndex(std::string_view name) { return Cat().TrackIndex(name); }

// ---- warm-up ----

void Work() {
    State& s = S();
    const Synth::Catalogue& made = s.Building->Made;
    const int trackCount = static_cast<int>(made.Tracks.size());
    for (;;) {
        // A ticket goes to a single worker, so no two run the same job. With 2 tracks and 10
        // groups, jobs 0 and 1 are tracks and job 5 is group 3. Cancel is looked at between jobs,
        // so a job already begun runs to its end.
        int job = s.NextJob.fetch_add(1);
        if (job >= s.JobCount || s.Cancel.load()) return;
        // The long music jobs go first so the workers finish together.
        if (job < trackCount) {
            size_t t = static_cast<size_t>(job);
            s.Building->Tracks[t] = made.MakeMusic(made.Tracks[t].Name);
        } else {
            size_t g = static_cast<size_t>(job - trackCount);
            const Synth::GroupRecipe& recipe = made.Groups[g];
            for (size_t v = 0; v < recipe.Variations.size(); ++v)
                s.Building->Groups[g].push_back(made.MakeEffect(recipe.Name, static_cast<int>(v)));
        }
        // Counted after the samples are stored, so a full count means the clips are complete.
        s.JobsDone.fetch_add(1);
    }
}

void StartWorkers() {
    State& s = S();
    s.Building = std::make_shared<Library>();
    s.Building->Made = *s.Catalogue;
    // Both lists get their full size before a thread starts: the workers fill their own elements
    // without a lock, and a resize under them would move the storage.
    s.Building->Groups.resize(s.Catalogue->Groups.size());
    s.Building->Tracks.resize(s.Catalogue->Tracks.size());
    s.JobCount = static_cast<int>(s.Catalogue->Groups.size() + s.Catalogue->Tracks.size());
    s.NextJob = 0;
    s.JobsDone = 0;
    s.Cancel = false;
    // hardware_concurrency may return 0 when unknown, which becomes one worker; 8 cores give
    // three.
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 3u);
    for (unsigned i = 0; i < count; ++i) s.Workers.emplace_back(Work);
}

void JoinWorkers() {
    for (std::thread& t : S().Workers) t.join();
    S().Workers.clear();
}

Mix_Chunk* ChunkOf(const Synth::Pcm& pcm) {
    if (pcm.Samples.empty()) return nullptr;
    // The device was opened in exactly this format, so the samples are used in place.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm.Samples.data()));
    // The chunk borrows the samples, and the length is in bytes: 1000 samples of int16_t are 2000.
    // Mix_FreeChunk later frees the chunk but not this memory.
    return Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(pcm.Samples.size() * sizeof(int16_t)));
}

void Install() {
    State& s = S();
    s.Chunks.clear();
    for (const auto& variations : s.Cache->Groups) {
        std::vector<Mix_Chunk*> chunks;
        for (const Synth::Pcm& pcm : variations) chunks.push_back(ChunkOf(pcm));
        s.Chunks.push_back(std::move(chunks));
    }
    s.TrackChunks.clear();
    for (const Synth::Pcm& pcm : s.Cache->Tracks) s.TrackChunks.push_back(ChunkOf(pcm));
}

void StartMusic(float fadeSeconds);

// Runs on the main thread once every job is done: the mixer is touched only here.
void CompleteWarmUp() {
    State& s = S();
    // The join comes first because the workers write through Building, which the move empties.
    // Moving the pointer leaves the samples where they are.
    JoinWorkers();
    s.Cache = std::move(s.Building);
    Install();
    s.Ready = true;
    if (s.PlaylistWaiting) {
        s.PlaylistWaiting = false;
        StartMusic(1.0f);
    }
}

void PollReady() {
    State& s = S();
    if (s.Ready || !s.Initialized || s.Workers.empty() || s.JobsDone.load() < s.JobCount) return;
    CompleteWarmUp();
}

// ---- voices ----

float VoiceVolume(const Voice& v) {
    const State& s = S();
    // Clamping the product and not each part lets a factor above 1 lift a quiet sound: 0.5 x 0.8 x
    // 2 x 1 gives 0.8.
    return Clamp01(s.Master * s.GroupVolumes[v.Group] * v.Factor * v.Fade);
}

int ToMixVolume(float v) { return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)); }

void Start(size_t group, int variation, float factor) {
    State& s = S();
    if (!s.Ready) return;
    const Synth::GroupRecipe& recipe = Cat().Groups[group];
    // The counter moves just for plays that name no variation: three variations give 0, 1, 2, 0,
    // and a named play in between does not shift the turn.
    size_t chosen = variation >= 0 ? static_cast<size_t>(variation) : s.NextVariation[group]++ % recipe.Variations.size();
    // Recorded before the device is checked, so silent runs keep a history; a play skipped for
    // lack of a channel is in it too.
    s.History.push_back({recipe.Name, recipe.Variations[chosen], factor, s.Clock});
    if (s.History.size() > MaxHistory) s.History.erase(s.History.begin());
    if (!s.Device) return;
    Mix_Chunk* chunk = s.Chunks[group][chosen];
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, recipe.Loops ? -1 : 0);
    if (channel < 0) return;  // every channel busy: this one is skipped
    // The mixer can hand out a channel whose ended voice Update has not cleared yet. Left in the
    // list, the old voice would go on setting the volume of the new sound.
    std::erase_if(s.Voices, [channel](const Voice& v) { return v.Channel == channel; });
    Voice voice;
    voice.Channel = channel;
    voice.Group = group;
    voice.Factor = factor;
    Mix_Volume(channel, ToMixVolume(VoiceVolume(voice)));
    s.Voices.push_back(voice);
}

// ---- music ----

void ApplyMusicVolumes() {
    State& s = S();
    if (!s.Device) return;
    for (int c = 0; c < MusicChannels; ++c)
        if (s.Music[c].Active) Mix_Volume(c, ToMixVolume(s.Playlist * s.Fader * s.Music[c].Fade));
}

void FadeOutMusic(MusicSlot& slot, float seconds) {
    slot.Target = 0.0f;
    // The speed follows from the present fade, so a slot at 0.6 fading over 2 seconds loses 0.3
    // per second. Without a time, the huge rate finishes it in the next Update that has time to
    // advance.
    slot.Rate = seconds > 0.0f ? std::max(slot.Fade / seconds, 1e-3f) : 1e9f;
}

void StopSlot(int c) {
    S().Music[c] = MusicSlot{};
    if (S().Device) Mix_HaltChannel(c);
}

void StartMusic(float fadeSeconds) {
    State& s = S();
    int track = TrackIndex(s.CurrentPlaylist);
    if (track < 0) return;
    for (MusicSlot& slot : s.Music)
        if (slot.Active) FadeOutMusic(slot, fadeSeconds);
    // A free slot is preferred; with both in use the quieter one is cut, so fades of 0.2 and 0.7
    // give up slot 0.
    int free = !s.Music[0].Active ? 0 : !s.Music[1].Active ? 1 : (s.Music[0].Fade <= s.Music[1].Fade ? 0 : 1);
    if (s.Music[free].Active) StopSlot(free);
    MusicSlot& slot = s.Music[free];
    slot.Active = true;
    slot.Track = static_cast<size_t>(track);
    slot.Fade = fadeSeconds > 0.0f ? 0.0f : 1.0f;
    slot.Target = 1.0f;
    slot.Rate = fadeSeconds > 0.0f ? 1.0f / fadeSeconds : 0.0f;
    if (s.Device && s.TrackChunks[slot.Track]) {
        // Starts muted so the channel's former volume is not heard before ApplyMusicVolumes sets
        // the right one.
        Mix_Volume(free, 0);
        Mix_PlayChannel(free, s.TrackChunks[slot.Track], -1);
    }
    ApplyMusicVolumes();
}

// Stops at the target without overshooting: from 0.9 to 1 at rate 1, a step of 0.25 seconds gives
// 1. The rate must not be negative.
float Approach(float value, float target, float rate, float dt) {
    if (value < target) return std::min(target, value + rate * dt);
    return std::max(target, value - rate * dt);
}

// Sizes the per-group lists by Cat(), so the catalogue must be set first. It runs in Init, which
// puts volumes set earlier back to 1.
void ResetMixState() {
    State& s = S();
    s.GroupVolumes.assign(Cat().Groups.size(), 1.0f);
    s.NextVariation.assign(Cat().Groups.size(), 0);
    s.Master = s.Playlist = 1.0f;
    s.Fader = s.FaderTarget = 1.0f;
    s.FaderRate = 0.0f;
    s.Voices.clear();
    s.Queue.clear();
    for (MusicSlot& slot : s.Music) slot = MusicSlot{};
    s.CurrentPlaylist.clear();
    s.PlaylistWaiting = false;
    s.History.clear();
    s.Clock = 0.0;
    s.Reported.clear();
}

}  // namespace

// The return value tells about the device, not about the clips: after true, IsReady can still be
// false while the workers run.
bool Init(const SoundSettings& settings) {
    State& s = S();
    if (s.Initialized) {
        Debug::LogError("Sound: Init called twice; the first one stands");
        return s.Device;
    }
    // A copy of its own, so later registrations cannot shift the group and track indices in use.
    s.Catalogue = std::make_shared<const Synth::Catalogue>(Synth::Registered());
    ResetMixState();
    s.Settings = settings;
    s.Device = false;
    s.Ready = false;
    if (settings.Output == SoundOutput::Device) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::Log(std::string("Sound: no audio (") + SDL_GetError() + "); the game plays silently");
        } else if (Mix_OpenAudioDevice(Synth::SampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            Debug::Log(std::string("Sound: no audio device (") + Mix_GetError() + "); the game plays silently");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            // The 0 for allowed changes makes SDL convert for the hardware itself, so the mixer
            // keeps the requested format that ChunkOf relies on.
            s.Device = true;
            Mix_AllocateChannels(std::max(1, settings.Channels) + MusicChannels);
            Mix_ReserveChannels(MusicChannels);
        }
    }
    s.Initialized = true;
    if (!s.Device) {
        s.Ready = true;  // nothing to make: silent plays are only recorded
    } else if (s.Cache && settings.ReuseClips && s.Cache->Made == *s.Catalogue) {
        Install();
        s.Ready = true;
    } else {
        StartWorkers();
    }
    return s.Device;
}

void Shutdown() {
    State& s = S();
    if (!s.Workers.empty()) {
        // Building is released after the join, since a worker may still be storing samples in it.
        // The cache stays as it was.
        s.Cancel = true;
        JoinWorkers();
        s.Building.reset();
    }
    if (s.Device) {
        Mix_HaltChannel(-1);
        for (auto& chunks : s.Chunks)
            for (Mix_Chunk* c : chunks)
                if (c) Mix_FreeChunk(c);
        for (Mix_Chunk* c : s.TrackChunks)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.Chunks.clear();
    s.TrackChunks.clear();
    s.Voices.clear();
    s.Queue.clear();
    s.Initialized = s.Device = s.Ready = false;
}

bool IsInitialized() { return S().Initialized; }
bool HasDevice() { return S().Device; }

bool IsReady() {
    PollReady();
    return S().Ready;
}

void WaitUntilReady() {
    State& s = S();
    if (!s.Initialized || s.Ready || s.Workers.empty()) return;
    CompleteWarmUp();
}

void Update(float realSeconds) {
    State& s = S();
    const float dt = std::isfinite(realSeconds) && realSeconds > 0.0f ? realSeconds : 0.0f;
    s.Clock += dt;
    if (!s.Initialized) return;
    PollReady();

    // Delayed plays, in the order they were asked for.
    std::vector<Pending> due;
    for (Pending& p : s.Queue) p.Remaining -= dt;
    for (const Pending& p : s.Queue)
        if (p.Remaining <= 0.0f) due.push_back(p);
    std::erase_if(s.Queue, [](const Pending& p) { return p.Remaining <= 0.0f; });
    // A play that falls due during the warm-up is dropped by Start, not held back.
    for (const Pending& p : due) Start(p.Group, p.Variation, p.Factor);

    // Fades, then forget voices that ended.
    for (Voice& v : s.Voices) {
        if (v.FadeRate == 0.0f) continue;
        v.Fade = std::max(0.0f, v.Fade + v.FadeRate * dt);
        if (v.Fade <= 0.0f && s.Device) Mix_HaltChannel(v.Channel);
    }
    std::erase_if(s.Voices, [&](const Voice& v) { return v.Fade <= 0.0f || !s.Device || !Mix_Playing(v.Channel); });
    for (const Voice& v : s.Voices) Mix_Volume(v.Channel, ToMixVolume(VoiceVolume(v)));

    s.Fader = Approach(s.Fader, s.FaderTarget, s.FaderRate, dt);
    for (int c = 0; c < MusicChannels; ++c) {
        MusicSlot& slot = s.Music[c];
        if (!slot.Active) continue;
        slot.Fade = Approach(slot.Fade, slot.Target, slot.Rate, dt);
        // The target is tested as well, because a slot just starting its fade-in also stands at 0.
        if (slot.Target <= 0.0f && slot.Fade <= 0.0f) StopSlot(c);
    }
    ApplyMusicVolumes();
}

void Play(std::string_view group) { Play(group, 1.0f); }

void Play(std::string_view group, float volumeFactor, std::string_view variation, float delaySeconds) {
    State& s = S();
    if (!s.Initialized) return;
    int index = GroupIndex(group);
    if (index < 0) {
        ReportOnce("Sound group not found: " + std::string(group));
        return;
    }
    const Synth::GroupRecipe& recipe = Cat().Groups[static_cast<size_t>(index)];
    int chosen = -1;
    if (!variation.empty()) {
        auto it = std::find(recipe.Variations.begin(), recipe.Variations.end(), variation);
        if (it == recipe.Variations.end()) {
            ReportOnce("Sound variation not found: " + std::string(group) + " / " + std::string(variation));
            return;
        }
        chosen = static_cast<int>(it - recipe.Variations.begin());
    }
    // Negative factors become silence, while NaN or infinity falls back to 1. A delay that is not
    // finite or not above 0 plays at once.
    float factor = std::isfinite(volumeFactor) ? std::max(0.0f, volumeFactor) : 1.0f;
    if (std::isfinite(delaySeconds) && delaySeconds > 0.0f)
        s.Queue.push_back({static_cast<size_t>(index), chosen, factor, delaySeconds});
    else
        Start(static_cast<size_t>(index), chosen, factor);
}

void StopGroup(std::string_view group, float fadeSeconds) {
    State& s = S();
    int index = GroupIndex(group);
    if (!s.Initialized || index < 0) return;
    size_t g = static_cast<size_t>(index);
    std::erase_if(s.Queue, [g](const Pending& p) { return p.Group == g; });
    for (Voice& v : s.Voices) {
        if (v.Group != g) continue;
        if (fadeSeconds > 0.0f) {
            // The rate starts from the present fade: 0.5 over 2 seconds is -0.25 per second.
            // Update does the rest and stops the channel at 0.
            v.FadeRate = -std::max(v.Fade, 1e-3f) / fadeSeconds;
        } else {
            v.Fade = 0.0f;
            if (s.Device) Mix_HaltChannel(v.Channel);
        }
    }
    std::erase_if(s.Voices, [](const Voice& v) { return v.Fade <= 0.0f; });
}

// The floor avoids StopGroup's immediate cut, so 0 or less becomes a fade of a millisecond.
void FadeOutGroup(std::string_view group, float seconds) { StopGroup(group, std::max(seconds, 1e-3f)); }

void SetGroupVolume(std::string_view group, float volume) {
    State& s = S();
    int index = GroupIndex(group);
    if (index < 0) {
        ReportOnce("Sound group not found: " + std::string(group));
        return;
    }
    if (s.GroupVolumes.empty()) s.GroupVolumes.assign(Cat().Groups.size(), 1.0f);
    s.GroupVolumes[static_cast<size_t>(index)] = Clamp01(volume);
    if (s.Device)
        for (const Voice& v : s.Voices) Mix_Volume(v.Channel, ToMixVolume(VoiceVolume(v)));
}

float GroupVolume(std::string_view group) {
    const State& s = S();
    int index = GroupIndex(group);
    if (index < 0 || s.GroupVolumes.empty()) return index < 0 ? 0.0f : 1.0f;
    return s.GroupVolumes[static_cast<size_t>(index)];
}

float GroupLevel(std::string_view group) {
    const State& s = S();
    int index = GroupIndex(group);
    float level = 0.0f;
    for (const Voice& v : s.Voices)
        if (static_cast<int>(v.Group) == index && s.Device && Mix_Playing(v.Channel)) level = std::max(level, VoiceVolume(v));
    return level;
}

float MasterVolume() { return S().Master; }
// Reaches the effects alone; music follows the playlist volume and the fader.
void SetMasterVolume(float volume) {
    State& s = S();
    s.Master = Clamp01(volume);
    if (s.Device)
        for (const Voice& v : s.Voices) Mix_Volume(v.Channel, ToMixVolume(VoiceVolume(v)));
}

float PlaylistVolume() { return S().Playlist; }
void SetPlaylistVolume(float volume) {
    S().Playlist = Clamp01(volume);
    ApplyMusicVolumes();
}

void PlayPlaylist(std::string_view name, float fadeSeconds) {
    State& s = S();
    if (!s.Initialized) return;
    if (TrackIndex(name) < 0) {
        ReportOnce("Playlist not found: " + std::string(name));
        return;
    }
    // Holds for a waiting playlist too. StopPlaylist clears the name, so the same one can be
    // started again afterwards.
    if (s.CurrentPlaylist == name) return;
    s.CurrentPlaylist = std::string(name);
    if (!s.Ready) {
        // During the warm-up the last name asked for wins, and CompleteWarmUp starts it with its
        // own one-second fade.
        s.PlaylistWaiting = true;
        return;
    }
    StartMusic(std::max(0.0f, fadeSeconds));
}

void StopPlaylist(float fadeSeconds) {
    State& s = S();
    s.CurrentPlaylist.clear();
    s.PlaylistWaiting = false;
    for (int c = 0; c < MusicChannels; ++c) {
        if (!s.Music[c].Active) continue;
        if (fadeSeconds > 0.0f)
            FadeOutMusic(s.Music[c], fadeSeconds);
        else
            StopSlot(c);
    }
}

void FadePlaylistsToVolume(float volume, float seconds) {
    State& s = S();
    s.FaderTarget = Clamp01(volume);
    if (seconds > 0.0f) {
        // From 1 to 0.25 over 3 seconds the rate is 0.25 per second. Update moves the fader.
        s.FaderRate = std::fabs(s.FaderTarget - s.Fader) / seconds;
    } else {
        s.Fader = s.FaderTarget;
        ApplyMusicVolumes();
    }
}

const std::string& CurrentPlaylist() { return S().CurrentPlaylist; }

float MusicLevel() {
    const State& s = S();
    int track = TrackIndex(s.CurrentPlaylist);
    // The target test skips a slot that is fading out, which may hold the same track after a stop
    // and restart. The level comes from the slots, so a silent run has one too.
    for (const MusicSlot& slot : s.Music)
        if (slot.Active && static_cast<int>(slot.Track) == track && slot.Target > 0.0f)
            return Clamp01(s.Playlist * s.Fader * slot.Fade);
    return 0.0f;
}

// This is the live list: the next play may move or drop its entries, so copy what must last.
const std::vector<SoundPlay>& History() { return S().History; }
void ClearHistory() { S().History.clear(); }
bool WasPlayed(std::string_view group) {
    for (const SoundPlay& p : S().History)
        if (p.Group == group) return true;
    return false;
}

}  // namespace lh::Sound
