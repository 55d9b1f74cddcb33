// Sections: state | warm-up | making on first use | voices | music | entry points
#include "engine/audio/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <cmath>
#include <memory>
#include <set>
#include <chrono>
#include <string>
#include <thread>
#include <type_traits>

#include "engine/audio/synth.h"
#include "engine/base/log.h"
#include "engine/base/shared_library.h"
#include "engine/scene/world.h"

namespace lh::Sound {
namespace {

// SDL_mixer is opened with the audio device rather than linked: with the decoders it brings
// (FluidSynth and GLib, sndfile, FLAC, Vorbis, Opus, MP3, JACK) it is a fifth of the libraries a
// start would load, and a start without a sound device needs none of it.
struct MixerLibrary {
// Each member takes its type from the SDL_mixer header, so calls are checked by the compiler
// although nothing is linked. The pointers are null at first and must not be called before Load
// has succeeded.
#define LH_MIX_FN(name) decltype(&Mix_##name) name = nullptr;
    LH_MIX_FN(OpenAudioDevice) LH_MIX_FN(CloseAudio) LH_MIX_FN(AllocateChannels) LH_MIX_FN(ReserveChannels)
    LH_MIX_FN(QuickLoad_RAW) LH_MIX_FN(FreeChunk) LH_MIX_FN(PlayChannelTimed) LH_MIX_FN(HaltChannel)
    LH_MIX_FN(Volume) LH_MIX_FN(Playing)
#undef LH_MIX_FN
    SharedLibrary Library{"libSDL2_mixer-2.0.so.0"};

    // Registers each pointer with its exported name. A function added to the members above must be
    // added here as well, or its pointer stays null.
    MixerLibrary() {
#define LH_MIX_WANT(name) Library.Want(name, "Mix_" #name);
        LH_MIX_WANT(OpenAudioDevice) LH_MIX_WANT(CloseAudio) LH_MIX_WANT(AllocateChannels) LH_MIX_WANT(ReserveChannels)
        LH_MIX_WANT(QuickLoad_RAW) LH_MIX_WANT(FreeChunk) LH_MIX_WANT(PlayChannelTimed) LH_MIX_WANT(HaltChannel)
        LH_MIX_WANT(Volume) LH_MIX_WANT(Playing)
#undef LH_MIX_WANT
    }
    bool Load() { return Library.Open(); }
    const std::string& Error() const { return Library.Error(); }
};

// Built on the first call, which may come from the worker that opens the device; the language
// makes the initialization of a local static safe between threads.
MixerLibrary& Mixer() {
    static MixerLibrary library;
    return library;
}

// Clips made once per process: a second Init (tests, a device reopened) reuses
// them while the catalogue is the same.
struct Library {
    // Compared with the current catalogue before the clips are reused, since the indexes of Groups
    // and Tracks mean nothing for another catalogue.
    Synth::Catalogue Made;                       // what the clips were made from
    std::vector<std::vector<Synth::Pcm>> Groups;  // indexed like Made.Groups, then by variation
    std::vector<Synth::Pcm> Tracks;              // indexed like Made.Tracks
};

// One effect playing on a mixer channel. Factor comes from the play call and stays; Fade runs from
// 1 to 0 when the group is stopped softly.
struct Voice {
    int Channel = -1;
    size_t Group = 0;
    float Factor = 1.0f;
    float Fade = 1.0f;
    float FadeRate = 0.0f;  // per second; negative while fading out
};

// A play with a delay. Variation -1 leaves the choice to Start, so the turn among the variations
// is taken when the sound is due, not when it was asked for.
struct Pending {
    size_t Group = 0;
    int Variation = -1;
    float Factor = 1.0f;
    float Remaining = 0.0f;
};

// A first play waiting for its group's clips (made on first use).
struct Waiting {
    // The variation is already fixed here, so the clip that sounds is the one entered in History.
    size_t Group = 0;
    size_t Variation = 0;
    float Factor = 1.0f;
    float Age = 0.0f;
};

// Music uses two reserved channels so a new playlist can fade in while the old fades out.
struct MusicSlot {
    bool Active = false;
    size_t Track = 0;
    float Fade = 0.0f;
    float Target = 0.0f;
    float Rate = 0.0f;  // change per second toward Target
};

constexpr int MusicChannels = 2;
constexpr size_t MaxHistory = 256;

struct State {
    bool Initialized = false;
    bool Device = false;
    // Plays are accepted. It is also true without a device, where plays are merely recorded, and
    // with making on first use, where they wait for their clips.
    bool Ready = false;
    SoundSettings Settings;
    // The catalogue as registered at Init: the workers and every lookup use this copy.
    std::shared_ptr<const Synth::Catalogue> Catalogue;

    // Finished clips, kept through Shutdown so that a later Init can reuse them. Mixer chunks
    // point into these samples, so they must outlive the chunks.
    std::shared_ptr<Library> Cache;
    // Filled by the warm-up workers and moved to Cache after they are joined; the main thread does
    // not read its clips before that.
    std::shared_ptr<Library> Building;
    std::vector<std::thread> Workers;
    std::atomic<int> NextJob{0};
    std::atomic<int> JobsDone{0};
    std::atomic<bool> Cancel{false};
    int JobCount = 0;

    std::vector<std::vector<Mix_Chunk*>> Chunks;
    std::vector<Mix_Chunk*> TrackChunks;

    // Making on first use: one worker takes jobs (tracks first, then groups, numbered as in the
    // warm-up) from a queue; the main thread installs what it reports done.
    std::thread OnDemand;
    // Guards DemandQueue, DemandDone, DemandStop and the three results of opening the device.
    // Asked and Installed need no lock, as the worker does not touch them.
    std::mutex DemandLock;
    std::condition_variable DemandWake;
    std::deque<int> DemandQueue;
    std::vector<int> DemandDone;
    bool DemandStop = false;
    bool Opening = false;       // the worker is opening the device
    bool OpenReported = false;  // under the lock: the worker has tried
    bool MixerOpen = false;     // under the lock: the worker's open succeeded
    std::string OpenError;      // under the lock
    std::vector<char> Asked;      // per job: queued or made
    std::vector<char> Installed;  // per job: its chunks are in place
    std::vector<Waiting> WaitingPlays;

    std::vector<float> GroupVolumes;
    std::vector<size_t> NextVariation;
    float Master = 1.0f;
    float Playlist = 1.0f;
    // A volume on top of Playlist that moves toward FaderTarget by FaderRate per second, so fading
    // the music leaves the playlist setting alone.
    float Fader = 1.0f, FaderTarget = 1.0f, FaderRate = 0.0f;

    std::vector<Voice> Voices;
    std::vector<Pending> Queue;
    MusicSlot Music[MusicChannels];
    std::string CurrentPlaylist;
    bool PlaylistWaiting = false;

    std::vector<SoundPlay> History;
    double Clock = 0.0;
    // Messages already logged, so a missing sound that is asked for on every frame fills the log
    // with one line.
    std::set<std::string, std::less<>> Reported;
};

State& S() {
    static State s;
    return s;
}

// The finite check comes first because std::clamp would hand a NaN through. Infinity gives 0 as
// well, so a bad number means silence and not full volume.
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
        // The atomic counter hands each job to one worker. A job writes its own slot and no other,
        // so the clips need no lock.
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
        // Counted after the clips are stored: PollReady takes a full count to mean that everything
        // is written.
        s.JobsDone.fetch_add(1);
    }
}

void StartWorkers() {
    State& s = S();
    s.Building = std::make_shared<Library>();
    s.Building->Made = *s.Catalogue;
    // The outer vectors get their full size before a thread starts, since growing them later would
    // move slots that other workers are writing.
    s.Building->Groups.resize(s.Catalogue->Groups.size());
    s.Building->Tracks.resize(s.Catalogue->Tracks.size());
    s.JobCount = static_cast<int>(s.Catalogue->Groups.size() + s.Catalogue->Tracks.size());
    s.NextJob = 0;
    s.JobsDone = 0;
    s.Cancel = false;
    // hardware_concurrency may return 0 when the number is unknown, which the clamp turns into one
    // worker; a machine with 16 threads gets three.
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 3u);
    for (unsigned i = 0; i < count; ++i) s.Workers.emplace_back(Work);
}

void JoinWorkers() {
    for (std::thread& t : S().Workers) t.join();
    S().Workers.clear();
}

// Wraps the samples without copying them. The chunk does not own them: the Pcm must stay in place,
// unchanged, until the chunk is freed. An empty clip gives null, which StartVoice and StartMusic
// check for.
Mix_Chunk* ChunkOf(const Synth::Pcm& pcm) {
    if (pcm.Samples.empty()) return nullptr;
    // The device was opened in exactly this format, so the samples are used in place.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(pcm.Samples.data()));
    return Mixer().QuickLoad_RAW(bytes, static_cast<Uint32>(pcm.Samples.size() * sizeof(int16_t)));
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

// Every clip of the catalogue made (clips made on first use may be only some of them).
bool Complete(const Library& lib) {
    for (size_t g = 0; g < lib.Groups.size(); ++g)
        if (lib.Groups[g].size() != lib.Made.Groups[g].Variations.size()) return false;
    for (const Synth::Pcm& track : lib.Tracks)
        if (track.Samples.empty()) return false;
    return true;
}

// ---- making on first use ----

// Opens SDL's audio and the mixer; the reason it could not, or empty.
std::string OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio (") + SDL_GetError() + ")";
    if (!Mixer().Load()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return "no sound mixer (" + Mixer().Error() + ")";
    }
    if (Mixer().OpenAudioDevice(Synth::SampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::string why = std::string("no audio device (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    return {};
}

void UseDevice() {
    State& s = S();
    s.Device = true;
    // The two music channels come on top of the effect channels: with Channels at 16 there are 18,
    // where 0 and 1 are music and 2 to 17 play effects. Reserving the first two keeps them out of
    // the search that PlayChannelTimed makes for channel -1.
    Mixer().AllocateChannels(std::max(1, s.Settings.Channels) + MusicChannels);
    Mixer().ReserveChannels(MusicChannels);
}


// True from the moment the worker starts opening the device, so plays made meanwhile wait for
// their clips. If opening fails it turns false, and plays are recorded without a clip being made.
bool Lazy() { return S().Settings.Making == ClipMaking::OnFirstUse && (S().Device || S().Opening); }
int TrackJob(size_t track) { return static_cast<int>(track); }
// Groups are numbered after the tracks: with 3 tracks, group 1 is job 4. The worker undoes this by
// subtracting the number of tracks.
int GroupJob(size_t group) { return static_cast<int>(Cat().Tracks.size() + group); }

void DemandWorkLoop();

// SDL keeps per-thread state (its error text) for a thread that called it; this one is not SDL's.
void DemandWork() {
    // The loop is a function of its own so that the cleanup runs whichever of its returns is
    // taken.
    DemandWorkLoop();
    SDL_TLSCleanup();
}

void DemandWorkLoop() {
    State& s = S();
    if (s.Opening) {
        std::string why = OpenDevice();
        std::lock_guard lock(s.DemandLock);
        s.OpenReported = true;
        s.MixerOpen = why.empty();
        s.OpenError = why;
        if (!why.empty()) return;  // silent: nothing will be made
    }
    for (;;) {
        int job;
        {
            std::unique_lock lock(s.DemandLock);
            s.DemandWake.wait(lock, [&] { return s.DemandStop || !s.DemandQueue.empty(); });
            // Checked before a job is taken, so a stop drops what is still queued; a job already
            // begun runs to its end.
            if (s.DemandStop) return;
            job = s.DemandQueue.front();
            s.DemandQueue.pop_front();
        }
        // The slots of one job are written by this thread only, and read after it reports.
        const Synth::Catalogue& made = s.Cache->Made;
        const int trackCount = static_cast<int>(made.Tracks.size());
        if (job < trackCount) {
            s.Cache->Tracks[static_cast<size_t>(job)] = made.MakeMusic(made.Tracks[static_cast<size_t>(job)].Name);
        } else {
            size_t g = static_cast<size_t>(job - trackCount);
            std::vector<Synth::Pcm> clips;
            for (size_t v = 0; v < made.Groups[g].Variations.size(); ++v)
                clips.push_back(made.MakeEffect(made.Groups[g].Name, static_cast<int>(v)));
            // The clips are gathered in a local vector and stored in one step, so the slot holds
            // either nothing or the whole group. StartDemand relies on this when it takes a filled
            // slot as finished.
            s.Cache->Groups[g] = std::move(clips);
        }
        std::lock_guard lock(s.DemandLock);
        // Reporting under the lock is what makes the finished samples visible to the main thread,
        // which reads a slot after it has seen the job here.
        s.DemandDone.push_back(job);
    }
}

void StartDemand() {
    State& s = S();
    const size_t jobs = s.Catalogue->Tracks.size() + s.Catalogue->Groups.size();
    // A partly filled cache will do here, unlike in the warm-up, since the missing clips are made
    // when they are asked for.
    bool reuse = s.Cache && s.Settings.ReuseClips && s.Cache->Made == *s.Catalogue;
    if (!reuse) {
        s.Cache = std::make_shared<Library>();
        s.Cache->Made = *s.Catalogue;
        s.Cache->Groups.resize(s.Catalogue->Groups.size());
        s.Cache->Tracks.resize(s.Catalogue->Tracks.size());
    }
    s.Asked.assign(jobs, 0);
    s.Installed.assign(jobs, 0);
    s.Chunks.assign(s.Catalogue->Groups.size(), {});
    s.TrackChunks.assign(s.Catalogue->Tracks.size(), nullptr);
    s.DemandQueue.clear();
    s.DemandDone.clear();
    s.DemandStop = false;
    s.OpenReported = s.MixerOpen = false;
    s.OpenError.clear();
    // Clips made by an earlier Init are there already.
    for (size_t t = 0; t < s.Cache->Tracks.size(); ++t)
        if (!s.Cache->Tracks[t].Samples.empty()) s.DemandDone.push_back(TrackJob(t)), s.Asked[size_t(TrackJob(t))] = 1;
    for (size_t g = 0; g < s.Cache->Groups.size(); ++g)
        if (!s.Cache->Groups[g].empty()) s.DemandDone.push_back(GroupJob(g)), s.Asked[size_t(GroupJob(g))] = 1;
    // Started last: the worker reads Cache and the queue at once, so they must be in their final
    // state by now.
    s.OnDemand = std::thread(DemandWork);
}

void StopDemand() {
    State& s = S();
    if (!s.OnDemand.joinable()) return;
    {
        std::lock_guard lock(s.DemandLock);
        s.DemandStop = true;
        s.DemandQueue.clear();
    }
    s.DemandWake.notify_all();
    s.OnDemand.join();
    // A job cut short leaves its slot empty; clips made stay for a later Init.
    s.DemandDone.clear();
}

// Queues a job once. Later calls for the same job return at the flag, so ten quick plays of a new
// sound make its clips a single time.
void Ask(int job) {
    State& s = S();
    if (s.Asked[static_cast<size_t>(job)]) return;
    s.Asked[static_cast<size_t>(job)] = 1;
    {
        std::lock_guard lock(s.DemandLock);
        s.DemandQueue.push_back(job);
    }
    s.DemandWake.notify_one();
}

Mix_Chunk* ChunkOf(const Synth::Pcm& pcm);
void StartVoice(size_t group, size_t variation, float factor);

// Installs the clips the worker finished and starts what waited for them.
void PollDemand(float dt) {
    State& s = S();
    std::vector<int> done;
    {
        std::lock_guard lock(s.DemandLock);
        // The worker reports the result of opening, and the switch to using the device happens
        // here, on the main thread.
        if (s.Opening && s.OpenReported) {
            s.Opening = false;
            if (s.MixerOpen)
                UseDevice();
            else
                Debug::Log("Sound: " + s.OpenError + "; the game plays silently");
        }
        // Without a device the reports stay where they are, as chunks cannot be made before the
        // mixer is open. Swapping keeps the lock short.
        if (s.Device) done.swap(s.DemandDone);
    }
    if (!s.Device && !s.Opening) {
        s.WaitingPlays.clear();  // no device after all
        return;
    }
    const size_t trackCount = s.Catalogue->Tracks.size();
    for (int job : done) {
        size_t j = static_cast<size_t>(job);
        if (s.Installed[j]) continue;
        s.Installed[j] = 1;
        if (j < trackCount) {
            s.TrackChunks[j] = ChunkOf(s.Cache->Tracks[j]);
        } else {
            for (const Synth::Pcm& pcm : s.Cache->Groups[j - trackCount]) s.Chunks[j - trackCount].push_back(ChunkOf(pcm));
        }
    }
    for (Waiting& w : s.WaitingPlays) w.Age += dt;
    if (!s.Device) {
        // Plays grow old while the device is opening too, so a slow start does not end in a burst
        // of late sounds.
        std::erase_if(s.WaitingPlays, [](const Waiting& w) { return w.Age > FirstUseWaitSeconds; });
        return;  // still opening
    }
    // The plays that can start are moved out of the list first and started after the lists are
    // settled.
    std::vector<Waiting> ready;
    std::erase_if(s.WaitingPlays, [&](const Waiting& w) {
        if (s.Installed[static_cast<size_t>(GroupJob(w.Group))]) {
            ready.push_back(w);
            return true;
        }
        return w.Age > FirstUseWaitSeconds;  // too late to belong to what asked for it
    });
    for (const Waiting& w : ready) StartVoice(w.Group, w.Variation, w.Factor);
    if (s.PlaylistWaiting) {
        // Looks up the playlist wanted now, not the one that caused the wait. If another was
        // chosen meanwhile, the finished track is installed but not started.
        int track = TrackIndex(s.CurrentPlaylist);
        if (track >= 0 && s.Installed[static_cast<size_t>(TrackJob(static_cast<size_t>(track)))]) {
            s.PlaylistWaiting = false;
            StartMusic(1.0f);
        }
    }
}

// Runs on the main thread once every job is done: the mixer is touched only here.
void CompleteWarmUp() {
    State& s = S();
    // Joining comes first. WaitUntilReady calls this with jobs still running, and the join is what
    // waits for them; after it, Building has no other user.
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
    // The clamp is applied to the product, so a factor above 1 can make up for a low setting:
    // master 0.5 with factor 2 plays at full volume, and more than that is cut to 1.
    return Clamp01(s.Master * s.GroupVolumes[v.Group] * v.Factor * v.Fade);
}

// Maps 0 to 1 onto the mixer's scale, whose maximum is 128: 0.25 gives 32.
int ToMixVolume(float v) { return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)); }

void StartVoice(size_t group, size_t chosen, float factor) {
    State& s = S();
    const Synth::GroupRecipe& recipe = Cat().Groups[group];
    if (chosen >= s.Chunks[group].size()) return;
    Mix_Chunk* chunk = s.Chunks[group][chosen];
    if (!chunk) return;
    // Channel -1 takes the first free channel that is not reserved. A loop count of -1 repeats
    // without end, 0 plays once, and the last -1 sets no time limit.
    int channel = Mixer().PlayChannelTimed(-1, chunk, recipe.Loops ? -1 : 0, -1);
    if (channel < 0) return;  // every channel busy: this one is skipped
    // The mixer can hand out a channel whose earlier voice ended since the last Update. That entry
    // has to go, or its volume and fade would be applied to the new sound.
    std::erase_if(s.Voices, [channel](const Voice& v) { return v.Channel == channel; });
    Voice voice;
    voice.Channel = channel;
    voice.Group = group;
    voice.Factor = factor;
    Mixer().Volume(channel, ToMixVolume(VoiceVolume(voice)));
    s.Voices.push_back(voice);
}

void Start(size_t group, int variation, float factor) {
    State& s = S();
    if (!s.Ready) return;
    const Synth::GroupRecipe& recipe = Cat().Groups[group];
    // Without a given variation the group's variations take turns: with three of them, plays use
    // 0, 1, 2 and then 0 again.
    size_t chosen = variation >= 0 ? static_cast<size_t>(variation) : s.NextVariation[group]++ % recipe.Variations.size();
    // Recorded before the device is looked at, so silent runs have the same history. The oldest
    // entry goes once there are more than MaxHistory.
    s.History.push_back({recipe.Name, recipe.Variations[chosen], factor, s.Clock});
    if (s.History.size() > MaxHistory) s.History.erase(s.History.begin());
    if (!s.Device && !s.Opening) return;
    if (Lazy() && !s.Installed[static_cast<size_t>(GroupJob(group))]) {
        Ask(GroupJob(group));
        s.WaitingPlays.push_back({group, chosen, factor, 0.0f});
        return;
    }
    StartVoice(group, chosen, factor);
}

// ---- music ----

void ApplyMusicVolumes() {
    State& s = S();
    if (!s.Device) return;
    for (int c = 0; c < MusicChannels; ++c)
        if (s.Music[c].Active) Mixer().Volume(c, ToMixVolume(s.Playlist * s.Fader * s.Music[c].Fade));
}

void FadeOutMusic(MusicSlot& slot, float seconds) {
    slot.Target = 0.0f;
    // The rate is taken from the present fade, so a track half faded in also reaches 0 in the
    // given time: 0.5 over 2 seconds is 0.25 per second. With no time given, the rate is so large
    // that the next Update with time passed ends it.
    slot.Rate = seconds > 0.0f ? std::max(slot.Fade / seconds, 1e-3f) : 1e9f;
}

void StopSlot(int c) {
    S().Music[c] = MusicSlot{};
    if (S().Device) Mixer().HaltChannel(c);
}

void StartMusic(float fadeSeconds) {
    State& s = S();
    int track = TrackIndex(s.CurrentPlaylist);
    if (track < 0) return;
    // Returns before the old music is touched, so that keeps playing until the new track has been
    // made; PollDemand then calls this again.
    if (Lazy() && !s.Installed[static_cast<size_t>(TrackJob(static_cast<size_t>(track)))]) {
        Ask(TrackJob(static_cast<size_t>(track)));
        s.PlaylistWaiting = true;
        return;
    }
    for (MusicSlot& slot : s.Music)
        if (slot.Active) FadeOutMusic(slot, fadeSeconds);
    // With both slots in use, the quieter one is cut off to make room, as there is no third
    // channel for it to fade out on.
    int free = !s.Music[0].Active ? 0 : !s.Music[1].Active ? 1 : (s.Music[0].Fade <= s.Music[1].Fade ? 0 : 1);
    if (s.Music[free].Active) StopSlot(free);
    MusicSlot& slot = s.Music[free];
    slot.Active = true;
    slot.Track = static_cast<size_t>(track);
    slot.Fade = fadeSeconds > 0.0f ? 0.0f : 1.0f;
    slot.Target = 1.0f;
    slot.Rate = fadeSeconds > 0.0f ? 1.0f / fadeSeconds : 0.0f;
    if (s.Device && s.TrackChunks[slot.Track]) {
        // Silenced before playing, since the channel may still have the volume of its last track;
        // ApplyMusicVolumes sets the right one below.
        Mixer().Volume(free, 0);
        Mixer().PlayChannelTimed(free, s.TrackChunks[slot.Track], -1, -1);
    }
    ApplyMusicVolumes();
}

// Moves by rate * dt and stops at the target without passing it: 0.9 toward 1 at rate 1 over half
// a second gives 1. The rate must not be negative.
float Approach(float value, float target, float rate, float dt) {
    if (value < target) return std::min(target, value + rate * dt);
    return std::max(target, value - rate * dt);
}

// Runs in Init after the catalogue is copied, because the per-group lists take their size from it.
// It puts the volumes back to 1, so settings have to be applied after Init.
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

bool Init(const SoundSettings& settings) {
    State& s = S();
    if (s.Initialized) {
        Debug::LogError("Sound: Init called twice; the first one stands");
        return s.Device;
    }
    // A copy, so later changes to the registered catalogue cannot shift the indexes held by
    // voices, jobs and queued plays.
    s.Catalogue = std::make_shared<const Synth::Catalogue>(Synth::Registered());
    ResetMixState();
    s.Settings = settings;
    s.Device = false;
    s.Ready = false;
    s.Initialized = true;
    if (settings.Output == SoundOutput::Device && settings.Making == ClipMaking::OnFirstUse) {
        // Looking for a device can take a tenth of a second where there is none: the worker
        // does it, and the first Update after it takes the device into use.
        s.Opening = true;
        s.Ready = true;
        StartDemand();
        // True here means that a device is being looked for. HasDevice tells later whether one was
        // found.
        return true;
    }
    if (settings.Output == SoundOutput::Device) {
        std::string why = OpenDevice();
        if (why.empty())
            UseDevice();
        else
            Debug::Log("Sound: " + why + "; the game plays silently");
    }
    if (!s.Device) {
        s.Ready = true;  // nothing to make: silent plays are only recorded
    } else if (s.Cache && settings.ReuseClips && s.Cache->Made == *s.Catalogue && Complete(*s.Cache)) {
        Install();
        s.Ready = true;
    } else {
        StartWorkers();
    }
    return s.Device;
}

void Shutdown() {
    State& s = S();
    // The worker has to be gone first: it may be opening the device or writing clips, and its
    // result is read below without the lock.
    StopDemand();
    s.WaitingPlays.clear();
    if (s.Opening) {
        s.Opening = false;
        // The worker opened the mixer but no Update has taken it into use, so Device is still
        // false and the block for an open device further down would not close it.
        if (s.MixerOpen) {
            Mixer().CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!s.Workers.empty()) {
        s.Cancel = true;
        JoinWorkers();
        s.Building.reset();
    }
    if (s.Device) {
        // Playback stops before the chunks are freed, and the chunks are freed while the mixer is
        // still open.
        Mixer().HaltChannel(-1);
        for (auto& chunks : s.Chunks)
            for (Mix_Chunk* c : chunks)
                if (c) Mixer().FreeChunk(c);
        for (Mix_Chunk* c : s.TrackChunks)
            if (c) Mixer().FreeChunk(c);
        Mixer().CloseAudio();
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
    if (Lazy()) {
        // Every clip asked for so far: the worker reports each, then they are installed.
        for (;;) {
            {
                std::lock_guard lock(s.DemandLock);
                if (s.OpenReported && !s.MixerOpen) break;  // silent: nothing will be made
                // While the device is still opening, an empty queue proves nothing, so the result
                // of opening is waited for as well.
                if (s.DemandQueue.empty() && (s.OpenReported || !s.Opening)) {
                    size_t asked = 0, reported = s.DemandDone.size();
                    // A job taken from the queue and not yet reported is in neither list;
                    // comparing the counts finds it and keeps the wait going.
                    for (size_t j = 0; j < s.Asked.size(); ++j) asked += s.Asked[j] && !s.Installed[j];
                    if (reported >= asked) break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        PollDemand(0.0f);
        return;
    }
    if (!s.Initialized || s.Ready || s.Workers.empty()) return;
    CompleteWarmUp();
}

// With making on first use a slot counts once it is installed. Before that the worker may be
// writing it, so the flag is tested ahead of the samples.
int ClipsMade() {
    const State& s = S();
    if (!s.Cache) return 0;
    int n = 0;
    for (size_t t = 0; t < s.Cache->Tracks.size(); ++t)
        n += (!Lazy() || s.Installed[t]) && !s.Cache->Tracks[t].Samples.empty();
    for (size_t g = 0; g < s.Cache->Groups.size(); ++g)
        if (!Lazy() || s.Installed[s.Cache->Tracks.size() + g]) n += static_cast<int>(s.Cache->Groups[g].size());
    return n;
}

size_t ClipBytes() {
    const State& s = S();
    if (!s.Cache) return 0;
    size_t bytes = 0;
    for (size_t t = 0; t < s.Cache->Tracks.size(); ++t)
        if (!Lazy() || s.Installed[t]) bytes += s.Cache->Tracks[t].Samples.size() * sizeof(int16_t);
    for (size_t g = 0; g < s.Cache->Groups.size(); ++g)
        if (!Lazy() || s.Installed[s.Cache->Tracks.size() + g])
            for (const Synth::Pcm& pcm : s.Cache->Groups[g]) bytes += pcm.Samples.size() * sizeof(int16_t);
    return bytes;
}

void Update(float realSeconds) {
    State& s = S();
    // A negative, infinite or NaN step counts as no time, so it cannot spoil the clock or the
    // fades.
    const float dt = std::isfinite(realSeconds) && realSeconds > 0.0f ? realSeconds : 0.0f;
    s.Clock += dt;
    if (!s.Initialized) return;
    PollReady();
    if (Lazy()) PollDemand(dt);

    // Delayed plays, in the order they were asked for.
    std::vector<Pending> due;
    for (Pending& p : s.Queue) p.Remaining -= dt;
    for (const Pending& p : s.Queue)
        if (p.Remaining <= 0.0f) due.push_back(p);
    // Due plays leave the queue before they start, so each starts once.
    std::erase_if(s.Queue, [](const Pending& p) { return p.Remaining <= 0.0f; });
    for (const Pending& p : due) Start(p.Group, p.Variation, p.Factor);

    // Fades, then forget voices that ended.
    for (Voice& v : s.Voices) {
        if (v.FadeRate == 0.0f) continue;
        v.Fade = std::max(0.0f, v.Fade + v.FadeRate * dt);
        if (v.Fade <= 0.0f && s.Device) Mixer().HaltChannel(v.Channel);
    }
    // Without a device there is no channel to ask, so the list is emptied before Playing would be
    // called.
    std::erase_if(s.Voices, [&](const Voice& v) { return v.Fade <= 0.0f || !s.Device || !Mixer().Playing(v.Channel); });
    for (const Voice& v : s.Voices) Mixer().Volume(v.Channel, ToMixVolume(VoiceVolume(v)));

    s.Fader = Approach(s.Fader, s.FaderTarget, s.FaderRate, dt);
    for (int c = 0; c < MusicChannels; ++c) {
        MusicSlot& slot = s.Music[c];
        if (!slot.Active) continue;
        slot.Fade = Approach(slot.Fade, slot.Target, slot.Rate, dt);
        // The target is tested too, because a track that is just fading in also stands at 0.
        if (slot.Target <= 0.0f && slot.Fade <= 0.0f) StopSlot(c);
    }
    ApplyMusicVolumes();
    // What is still on its way (a delayed play, a fade, a device opening, a clip being made)
    // keeps a sleeping window's wake-ups coming.
    float wakeIn = 1e30f;
    // The shortest need wins: a play due in 0.3 seconds asks for 0.3, but a running fade lowers
    // that to 0.02, about fifty steps a second. If nothing is pending, the starting value stays
    // and no wake-up is asked for.
    for (const Pending& p : s.Queue) wakeIn = std::min(wakeIn, p.Remaining);
    bool fading = s.Fader != s.FaderTarget ||
                  std::any_of(s.Voices.begin(), s.Voices.end(), [](const Voice& v) { return v.FadeRate != 0.0f; });
    for (int c = 0; c < MusicChannels; ++c)
        fading = fading || (s.Music[c].Active && s.Music[c].Fade != s.Music[c].Target);
    if (fading) wakeIn = std::min(wakeIn, 0.02f);
    bool warming = !s.Workers.empty() && !s.Ready;
    bool waiting = s.Device && (!s.WaitingPlays.empty() || s.PlaylistWaiting);  // clips being made
    if (warming || s.Opening || waiting) wakeIn = std::min(wakeIn, 0.05f);
    if (wakeIn < 1e29f) World::WakeIn(wakeIn);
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
    // A negative factor becomes 0, while one that is not a number becomes 1, so the sound is still
    // heard.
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
    // Plays that have not begun are dropped as well, both delayed ones and those waiting for
    // clips; otherwise the group would sound again after being stopped.
    std::erase_if(s.Queue, [g](const Pending& p) { return p.Group == g; });
    std::erase_if(s.WaitingPlays, [g](const Waiting& w) { return w.Group == g; });
    for (Voice& v : s.Voices) {
        if (v.Group != g) continue;
        if (fadeSeconds > 0.0f) {
            // Computed from the present fade, so stopping again during a fade gives the rest the
            // full time: at 0.5 with half a second the rate is -1 per second.
            v.FadeRate = -std::max(v.Fade, 1e-3f) / fadeSeconds;
        } else {
            v.Fade = 0.0f;
            if (s.Device) Mixer().HaltChannel(v.Channel);
        }
    }
    std::erase_if(s.Voices, [](const Voice& v) { return v.Fade <= 0.0f; });
}

// The small minimum keeps a time of 0 on the fading path of StopGroup instead of its immediate
// halt.
void FadeOutGroup(std::string_view group, float seconds) { StopGroup(group, std::max(seconds, 1e-3f)); }

void SetGroupVolume(std::string_view group, float volume) {
    State& s = S();
    int index = GroupIndex(group);
    if (index < 0) {
        ReportOnce("Sound group not found: " + std::string(group));
        return;
    }
    // Before the first Init the list is empty, so it is made here from the registered catalogue.
    if (s.GroupVolumes.empty()) s.GroupVolumes.assign(Cat().Groups.size(), 1.0f);
    s.GroupVolumes[static_cast<size_t>(index)] = Clamp01(volume);
    if (s.Device)
        for (const Voice& v : s.Voices) Mixer().Volume(v.Channel, ToMixVolume(VoiceVolume(v)));
}

float GroupVolume(std::string_view group) {
    const State& s = S();
    int index = GroupIndex(group);
    // An unknown group reads as 0; a known one reads as 1 while no volumes have been set up.
    if (index < 0 || s.GroupVolumes.empty()) return index < 0 ? 0.0f : 1.0f;
    return s.GroupVolumes[static_cast<size_t>(index)];
}

// The loudest voice of the group that is sounding now, as opposed to GroupVolume, which is the
// setting. It is 0 without a device.
float GroupLevel(std::string_view group) {
    const State& s = S();
    int index = GroupIndex(group);
    float level = 0.0f;
    for (const Voice& v : s.Voices)
        if (static_cast<int>(v.Group) == index && s.Device && Mixer().Playing(v.Channel)) level = std::max(level, VoiceVolume(v));
    return level;
}

float MasterVolume() { return S().Master; }
void SetMasterVolume(float volume) {
    State& s = S();
    s.Master = Clamp01(volume);
    if (s.Device)
        for (const Voice& v : s.Voices) Mixer().Volume(v.Channel, ToMixVolume(VoiceVolume(v)));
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
    // Asking for the playlist already chosen changes nothing, so scenes can call this freely
    // without restarting the track. StopPlaylist clears the name, after which the same playlist
    // can start again.
    if (s.CurrentPlaylist == name) return;
    s.CurrentPlaylist = std::string(name);
    if (!s.Ready) {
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
        // The rate covers the distance in the given time: from 1 to 0.2 in 2 seconds is 0.4 per
        // second. Update does the moving.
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
    // A slot fading out has target 0 and is passed over, so the level is that of the track coming
    // in, even when both slots hold the same track.
    for (const MusicSlot& slot : s.Music)
        if (slot.Active && static_cast<int>(slot.Track) == track && slot.Target > 0.0f)
            return Clamp01(s.Playlist * s.Fader * slot.Fade);
    return 0.0f;
}

const std::vector<SoundPlay>& History() { return S().History; }
void ClearHistory() { S().History.clear(); }
bool WasPlayed(std::string_view group) {
    for (const SoundPlay& p : S().History)
        if (p.Group == group) return true;
    return false;
}

}  // namespace lh::Sound
