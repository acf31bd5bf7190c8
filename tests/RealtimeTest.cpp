// Proves the block step is real-time safe: after warm-up, processBlock allocates nothing,
// touches no file and the only mutex it takes is the synthesiser's own voice-list lock.
#include "TestHelpers.h"

#include "presets/PresetsManager.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <dlfcn.h>
#include <pthread.h>
#include <set>
#include <sys/stat.h>

namespace
{
// The flags and counters are per thread, so only calls made on the thread running watch are
// counted.
thread_local bool watching = false;
thread_local long allocations = 0;
thread_local void* lockedMutexes[64];
thread_local int numLockedMutexes = 0;
thread_local long foreignLocks = 0;
thread_local long fileSystemCalls = 0;
thread_local const void* allowedMutex = nullptr;

void noteAllocation()
{
    if (watching)
        ++allocations;
}

void noteFileSystemCall()
{
    if (watching)
        ++fileSystemCalls;
}

// RTLD_NEXT finds the next definition after this program, which is the C library's.
template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}
} // namespace

// glibc's own entry points, so that the C allocator (which JUCE's containers use) is
// counted as well as operator new, which the C++ runtime builds on malloc.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);

// Replaces the C allocator for the whole test program. Each call is counted and then passed
// straight to glibc's entry point, so no symbol lookup runs inside the allocator. free is not
// replaced, so releasing memory is not counted.
extern "C" void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

// The real lock is looked up once. While watching, every lock on a mutex other than allowedMutex
// counts as foreign, so the synthesiser's lock passes uncounted.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using LockFunction = int (*) (pthread_mutex_t*);
    static auto real = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (watching && mutex != allowedMutex)
        ++foreignLocks;
    return real (mutex);
}

// The file-system entry points the framework's file classes use (opening, reading, querying
// and listing files), counted on the watched thread and passed on to the C library. Those
// the C library declares as not throwing are defined so here too.
#define TORVANEL_COUNT_AND_FORWARD(name, ReturnType, Parameters, Arguments, ...)         \
    extern "C" ReturnType name Parameters __VA_ARGS__                                   \
    {                                                                                  \
        noteFileSystemCall();                                                          \
        static auto real = next<ReturnType (*) Parameters> (#name);                    \
        return real Arguments;                                                         \
    }

// Each line defines a C function with the library's signature that counts the call and forwards
// it. The trailing noexcept matches the C library's declaration where it has one.
TORVANEL_COUNT_AND_FORWARD (read, ssize_t, (int fd, void* buffer, size_t size), (fd, buffer, size))
TORVANEL_COUNT_AND_FORWARD (stat, int, (const char* path, struct stat* info), (path, info), noexcept)
TORVANEL_COUNT_AND_FORWARD (stat64, int, (const char* path, struct stat64* info), (path, info), noexcept)
TORVANEL_COUNT_AND_FORWARD (lstat, int, (const char* path, struct stat* info), (path, info), noexcept)
TORVANEL_COUNT_AND_FORWARD (lstat64, int, (const char* path, struct stat64* info), (path, info), noexcept)
TORVANEL_COUNT_AND_FORWARD (access, int, (const char* path, int mode), (path, mode), noexcept)
TORVANEL_COUNT_AND_FORWARD (opendir, DIR*, (const char* path), (path))
TORVANEL_COUNT_AND_FORWARD (fopen, FILE*, (const char* path, const char* mode), (path, mode))
TORVANEL_COUNT_AND_FORWARD (realpath, char*, (const char* path, char* resolved), (path, resolved), noexcept)
#undef TORVANEL_COUNT_AND_FORWARD

namespace
{
using OpenFunction = int (*) (const char*, int, ...);

// open passes a third argument only when it creates a file.
int countAndForwardOpen (OpenFunction real, const char* path, int flags, va_list rest)
{
    // The mode argument is read only when O_CREAT or O_TMPFILE asks for it; otherwise va_arg would
    // read an argument that was never passed, so 0 is forwarded instead.
    noteFileSystemCall();
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg (rest, mode_t) : 0;
    return real (path, flags, mode);
}
} // namespace

// The variadic definition gathers its optional argument into a va_list for the shared helper.
#define TORVANEL_COUNT_AND_FORWARD_OPEN(name)                                               \
    extern "C" int name (const char* path, int flags, ...)                                 \
    {                                                                                      \
        static const auto real = next<OpenFunction> (#name);                               \
        va_list rest;                                                                      \
        va_start (rest, flags);                                                            \
        const int result = countAndForwardOpen (real, path, flags, rest);                  \
        va_end (rest);                                                                     \
        return result;                                                                     \
    }

TORVANEL_COUNT_AND_FORWARD_OPEN (open)
TORVANEL_COUNT_AND_FORWARD_OPEN (open64)
#undef TORVANEL_COUNT_AND_FORWARD_OPEN

using namespace testing_helpers;

namespace
{
struct WatchResult
{
    long allocations, foreignLocks, fileSystemCalls;
};

template <typename Work>
WatchResult watch (const void* allowed, Work&& work)
{
    // Counters are reset and the flag is set only around the work, so setup before and checks
    // after are not counted.
    allocations = 0;
    foreignLocks = 0;
    fileSystemCalls = 0;
    allowedMutex = allowed;
    watching = true;
    work();
    watching = false;
    return { allocations, foreignLocks, fileSystemCalls };
}

// Gives every part random cutoff and pitch draws, a looping pitch envelope, a trigger probability
// of 70 and a long release, so notes overlap and the random paths run in every block.
void busyKit (TorvanelAudioProcessor& processor)
{
    for (int part = 0; part < 12; ++part)
    {
        setParameter (processor, partParam (part, "Cutoff_Prob"), 0.7f);
        setParameter (processor, partParam (part, "Carrier_Freq_Prob"), -0.4f);
        setParameter (processor, partParam (part, "Pitch_Env_Loop"), 1.0f);
        setParameter (processor, partParam (part, "Trigger_Probability"), 70.0f);
        setParameter (processor, partParam (part, "Amp_Env_Release"), 300.0f);
    }
}

// Three factory kits in the program-change folder, so that programs 0 to 2 load a kit and
// program 3 names none.
void fillMidiFolder()
{
    using torvanel::PresetsManager;
    PresetsManager::presetsFolder().deleteRecursively();
    PresetsManager::createPresetFolders();
    // Factory kits 0, 4 and 8 of the kit library are saved as "0 Kit.tvp" to "2 Kit.tvp".
    TorvanelAudioProcessor maker;
    for (int kit = 0; kit < 3; ++kit)
        PresetsManager::savePreset (juce::ValueTree::fromXml (*maker.kitLibrary.getElement (kit * 4)),
                                    PresetsManager::midiFolder().getChildFile (juce::String (kit) + " Kit.tvp"));
}
} // namespace

TEST (Realtime, SteadyStateProcessBlockNeitherAllocatesNorLocksNorTouchesFiles)
{
    struct Case
    {
        double rate;
        int blockSize;
        int polyphony;
        bool multiOut;
    };
    // Each case gives a rate, a block size, a polyphony choice (1 for 8 voices, 2 for 16) and
    // multi-out, including a one-sample block.
    const Case cases[] = { { 44100, 64, 1, false }, { 48000, 512, 1, true }, { 96000, 128, 2, false }, { 48000, 1, 2, false } };
    fillMidiFolder();

    for (const auto& c : cases)
    {
        TorvanelAudioProcessor processor;
        busyKit (processor);
        setParameter (processor, "polyphony", (float) c.polyphony);
        // Multi-out is set before prepareToPlay.
        processor.multiOutEnabled = c.multiOut;
        processor.prepareToPlay (c.rate, c.blockSize);
        // The three kit files must be listed by prepareToPlay, so program changes in later blocks
        // can use that list.
        ASSERT_EQ (processor.midiPresetFiles.size(), 3);

        const int channels = processor.getTotalNumOutputChannels();
        juce::AudioBuffer<float> buffer (channels, c.blockSize);
        juce::MidiBuffer midi;
        // Reserving MIDI storage up front keeps event insertion during watched blocks from
        // allocating.
        midi.ensureSize (8192);
        juce::Random random (1);
        int programChanges = 0;

        // Notes and controllers in every block; every seventh block also changes the
        // program (the editor is closed, so the block applies the kit itself).
        auto runBlocks = [&] (int count)
        {
            for (int b = 0; b < count; ++b)
            {
                midi.clear();
                for (int n = 0; n < 4; ++n)
                    midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (16), random.nextInt (128), 0.9f),
                                   random.nextInt (c.blockSize));
                midi.addEvent (juce::MidiMessage::noteOff (1, random.nextInt (128)), 0);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, random.nextInt (128)), random.nextInt (c.blockSize));
                if (b % 7 == 3)
                    midi.addEvent (juce::MidiMessage::programChange (1, programChanges++ % 4), random.nextInt (c.blockSize));
                processor.processBlock (buffer, midi);
            }
        };

        runBlocks (20); // warm-up: the polyphony rebuild happens here (kits leave it alone)
        // The synthesiser's lock is the one mutex allowed.
        const auto result = watch (&processor.synth.getLock(), [&] { runBlocks (400); });
        EXPECT_EQ (result.allocations, 0) << c.rate << " " << c.blockSize;
        EXPECT_EQ (result.foreignLocks, 0) << c.rate << " " << c.blockSize;
        EXPECT_EQ (result.fileSystemCalls, 0) << c.rate << " " << c.blockSize;
        EXPECT_TRUE (allFinite (buffer));
        // Blocks with b % 7 == 3 give 3 changes in the 20 warm-up blocks (3, 10, 17) and 57 in the
        // 400 watched ones (3 to 395), 60 in all.
        EXPECT_GT (programChanges, 50);
    }
    torvanel::PresetsManager::presetsFolder().deleteRecursively();
}

TEST (Realtime, TheWatcherSeesAllocationsLocksAndFileAccess)
{
    // The file is written before watching starts, so creating it is not counted.
    const auto file = juce::File::createTempFile ("txt");
    file.replaceWithText ("some text");
    juce::CriticalSection other;
    const auto result = watch (nullptr, [&]
    {
        // Volatile pointers keep each allocate and free pair from being optimised away. operator
        // new builds on malloc, so these give exactly two allocations.
        auto* volatile p = new int (3);
        delete p;
        auto* volatile q = std::malloc (16);
        std::free (q);
        // With nullptr allowed, locking any other CriticalSection counts as foreign.
        const juce::ScopedLock lock (other);
    });
    EXPECT_EQ (result.allocations, 2);
    EXPECT_EQ (result.foreignLocks, 1);
    EXPECT_EQ (result.fileSystemCalls, 0);

    juce::MemoryBlock content;
    // The read buffer is reserved before watching, so the only counted calls are file calls.
    content.ensureSize (64);
    const auto files = watch (nullptr, [&]
    {
        volatile bool exists = file.existsAsFile();
        juce::FileInputStream stream (file);
        volatile auto read = stream.read (content.getData(), 64);
        (void) exists;
        (void) read;
    });
    EXPECT_GE (files.fileSystemCalls, 3); // stat, open, read
    file.deleteFile();
}
