#pragma once

#include <atomic>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

/** A private PulseAudio daemon in a temporary folder of its own, started as

        XDG_RUNTIME_DIR=D HOME=D pulseaudio -n --daemonize=no --exit-idle-time=-1
            --log-target=file:D/pa.log --load=module-native-protocol-unix
            --load="module-null-sink sink_name=t rate=48000"

    with no display and no session bus, so it reaches nothing of the machine's. It works
    as root and as a normal user. The daemon dies with the test process (and is killed
    when this object goes); the folder is removed with it. */
class PulseDaemon
{
public:
    PulseDaemon();
    ~PulseDaemon();

    /** Starts the daemon (again, after kill) and waits until it answers; false when it
        cannot start, with the reason in failure(). */
    bool start();

    /** Stops the daemon (SIGTERM, then SIGKILL) and waits for it. */
    void kill();

    /** The address a client gives as PULSE_SERVER: unix:D/pulse/native. */
    std::string serverAddress() const;

    struct Result
    {
        int exitCode = -1;
        std::string output;
    };

    /** Runs pactl against this daemon (exit code and standard output). */
    Result pactl (const std::vector<std::string>& args) const;

    /** Records from a sink's monitor until a sample above the level arrives (true) or the
        time runs out. An idle null sink renders ahead by up to 2 s when a stream starts,
        so a tone reaches the monitor that much later; this waits for it. */
    bool heardOnMonitor (const std::string& sink, float level = 0.25f, int timeoutMs = 5000) const;

    const std::string& failure() const noexcept { return why; }
    const std::string& folder() const noexcept { return dir; }

private:
    std::string dir, why;
    pid_t pid = -1;
};

/** pacat playing an endless sine (the same on both channels, float32) into a sink of the
    daemon, fed through a pipe; stopped and reaped when this object goes. */
class PulseTone
{
public:
    PulseTone (const PulseDaemon& daemon, const std::string& sink, int sampleRate,
               double frequency = 1000.0, float amplitude = 0.5f);
    ~PulseTone();

    /** False once pacat has exited (for example, no such sink). */
    bool isPlaying();

private:
    pid_t pid = -1;
    bool exited = false;
    int pipeIn = -1;
    std::atomic<bool> stopping { false };
    std::thread writer;
};

/** Sets PULSE_SERVER for its scope and restores the previous value. Only while no
    thread may read the environment (before any capture starts, after all have stopped). */
class ScopedPulseServer
{
public:
    explicit ScopedPulseServer (const std::string& address);
    ~ScopedPulseServer();

private:
    bool hadValue = false;
    std::string previous;
};
