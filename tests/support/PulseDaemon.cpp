/*
 * Runs a private PulseAudio server for tests, with its socket, home and log in a temporary folder,
 * and talks to it through command-line clients. Daemon, control commands, recorder and tone player
 * are all child processes started by one helper, which exchange data over pipes and are reaped
 * here. The server must have started before a client can reach it, and clients find it through
 * PULSE_SERVER. Waits on clients and on the server's start are bounded by deadlines on a steady
 * clock.
 */
#include "tests/support/PulseDaemon.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    using Clock = std::chrono::steady_clock;

    /** This process's environment without the named variables, plus the given ones. */
    std::vector<std::string> environmentWith (const std::vector<std::string>& set, const std::vector<std::string>& drop)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const std::string entry (*e);
            const auto name = entry.substr (0, entry.find ('='));
            bool dropped = false;
            for (auto& d : drop)
                dropped = dropped || name == d;
            // Inherited entries that are about to be set are left out too, so no name occurs
            // twice. The whole name is compared: dropping DISPLAY keeps WAYLAND_DISPLAY.
            for (auto& s : set)
                dropped = dropped || name == s.substr (0, s.find ('='));
            if (! dropped)
                env.push_back (entry);
        }
        env.insert (env.end(), set.begin(), set.end());
        return env;
    }

    // The pointers refer into the given strings, which must stay alive and unchanged while the
    // array is used. The closing null is the end mark that exec expects.
    std::vector<char*> pointers (std::vector<std::string>& strings)
    {
        std::vector<char*> out;
        for (auto& s : strings)
            out.push_back (s.data());
        out.push_back (nullptr);
        return out;
    }

    /** Starts a program with the given environment and standard streams (-1: /dev/null).
        The child is killed when the thread that started it ends, so nothing outlives a
        test process that crashes. */
    pid_t spawn (std::vector<std::string> args, std::vector<std::string> env, int in, int out)
    {
        // Built before the fork, because allocating memory in the child is not async-signal-safe.
        auto argv = pointers (args);
        auto envp = pointers (env);
        const pid_t parent = getpid();

        const pid_t child = fork();
        if (child != 0)
            return child;

        // In the child: only async-signal-safe calls from here on.
        prctl (PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever come, so the
        // child checks and leaves by itself.
        if (getppid() != parent)
            _exit (127);
        const int null = open ("/dev/null", O_RDWR);
        // The copies made by dup2 lose the close-on-exec flag, so the streams survive exec while
        // the original pipe ends close.
        dup2 (in >= 0 ? in : null, 0);
        dup2 (out >= 0 ? out : null, 1);
        dup2 (null, 2);
        execvpe (argv[0], argv.data(), envp.data());
        // Reached only when exec fails; the parent then sees exit status 127.
        _exit (127);
    }

    /** Waits up to timeoutMs for a child; true when it has exited (and was reaped). */
    bool reap (pid_t pid, int timeoutMs, int* status = nullptr)
    {
        const auto end = Clock::now() + std::chrono::milliseconds (timeoutMs);
        for (;;)
        {
            int s = 0;
            // The child is asked before the clock is, so a timeout of 0 still makes one check
            // without waiting.
            if (waitpid (pid, &s, WNOHANG) == pid)
            {
                if (status != nullptr)
                    *status = s;
                return true;
            }
            if (Clock::now() >= end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    // Asks politely, then kills after 3 s. SIGKILL cannot be caught, so the last wait needs no
    // timeout. The child is reaped either way, and its pid must not be used again.
    void stop (pid_t pid)
    {
        ::kill (pid, SIGTERM);
        if (! reap (pid, 3000))
        {
            ::kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }

    bool onPath (const std::string& program)
    {
        const char* path = std::getenv ("PATH");
        std::stringstream dirs (path != nullptr ? path : "/usr/bin:/bin");
        for (std::string d; std::getline (dirs, d, ':');)
            if (access ((d + "/" + program).c_str(), X_OK) == 0)
                return true;
        return false;
    }

    std::string tail (const std::string& file, size_t bytes)
    {
        std::ifstream in (file);
        std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        return text.size() > bytes ? text.substr (text.size() - bytes) : text;
    }
}

//==============================================================================
PulseDaemon::PulseDaemon()
{
    // Under /tmp: the socket's path must stay short.
    char name[] = "/tmp/kavelo-pulse-XXXXXX";
    // mkdtemp fills in the XXXXXX in place. On failure the folder name stays empty, which start()
    // reports.
    if (mkdtemp (name) != nullptr)
        dir = name;
}

PulseDaemon::~PulseDaemon()
{
    // The daemon goes first, so that it no longer writes into the folder being removed.
    kill();
    if (! dir.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all (dir, ignored);
    }
}

std::string PulseDaemon::serverAddress() const
{
    return "unix:" + dir + "/pulse/native";
}

bool PulseDaemon::start()
{
    if (pid > 0)
        return true;
    if (dir.empty())
        return why = "no temporary folder could be made", false;
    if (! onPath ("pulseaudio") || ! onPath ("pactl"))
        return why = "pulseaudio or pactl is not installed (packages pulseaudio, pulseaudio-utils)", false;

    // No display and a session bus that does not exist: the daemon looks for neither.
    auto env = environmentWith ({ "XDG_RUNTIME_DIR=" + dir, "HOME=" + dir,
                                  "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir + "/no-session-bus" },
                                { "DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER", "PULSE_RUNTIME_PATH" });
    // With -n only the modules named here are loaded. Staying in the foreground keeps this pid the
    // daemon's own, and the idle time of -1 keeps it running without clients. The null sink t
    // gives tests a monitor, t.monitor, to record from.
    pid = spawn ({ "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                   "--log-target=file:" + dir + "/pa.log",
                   "--load=module-native-protocol-unix",
                   "--load=module-null-sink sink_name=t rate=48000" },
                 std::move (env), -1, -1);
    if (pid < 0)
        return why = "fork failed", false;

    const auto end = Clock::now() + std::chrono::seconds (10);
    while (Clock::now() < end)
    {
        int status = 0;
        // An early exit is noticed before each query, so its log is reported at once instead of
        // after the full wait. The child is reaped by then, so the pid is cleared to keep kill()
        // from signalling it.
        if (reap (pid, 0, &status))
        {
            pid = -1;
            why = "pulseaudio exited (status " + std::to_string (status) + "); its log ends:\n" + tail (dir + "/pa.log", 1500);
            return false;
        }
        if (pactl ({ "info" }).exitCode == 0)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    // Stopped before the log is read, so that the tail includes its last lines.
    kill();
    why = "pulseaudio did not answer within 10 s; its log ends:\n" + tail (dir + "/pa.log", 1500);
    return false;
}

void PulseDaemon::kill()
{
    // The guard matters: a pid of -1 passed to the system's kill would signal every process it
    // may.
    if (pid > 0)
        stop (pid);
    pid = -1;
}

PulseDaemon::Result PulseDaemon::pactl (const std::vector<std::string>& args) const
{
    Result result;
    int fds[2];
    if (pipe2 (fds, O_CLOEXEC) != 0)
        return result;

    std::vector<std::string> argv { "pactl" };
    argv.insert (argv.end(), args.begin(), args.end());
    const pid_t child = spawn (argv, environmentWith ({ "PULSE_SERVER=" + serverAddress(), "HOME=" + dir }, {}), -1, fds[1]);
    // While this process held the write end open, the read below would never see the end of the
    // output.
    close (fds[1]);

    const auto end = Clock::now() + std::chrono::seconds (5);
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now()).count();
        pollfd p { fds[0], POLLIN, 0 };
        // Each wait gets only what remains of the 5 s, so output arriving in small pieces cannot
        // extend the deadline.
        if (left <= 0 || poll (&p, 1, (int) left) <= 0)
            break;
        const auto n = read (fds[0], buffer, sizeof (buffer));
        if (n <= 0)
            break;
        result.output.append (buffer, (size_t) n);
    }
    close (fds[0]);

    int status = 0;
    // The exit shares the same deadline; a negative remainder becomes 0, which still checks once.
    if (child > 0 && ! reap (child, std::max (0, (int) std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now()).count()), &status))
    {
        ::kill (child, SIGKILL);
        waitpid (child, &status, 0);
        return result;
    }
    // A command ended by a signal has no exit code and yields -1.
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return result;
}

bool PulseDaemon::heardOnMonitor (const std::string& sink, float level, int timeoutMs) const
{
    int fds[2];
    if (pipe2 (fds, O_CLOEXEC) != 0)
        return false;

    // At the sink's own rate: a recording at another rate may switch an idle sink to it.
    const pid_t child = spawn ({ "parec", "--raw", "--format=float32le", "--channels=1", "--fix-rate",
                                 "--latency-msec=10", "--device=" + sink + ".monitor" },
                               environmentWith ({ "PULSE_SERVER=" + serverAddress(), "HOME=" + dir }, {}), -1, fds[1]);
    close (fds[1]);

    bool heard = false;
    const auto end = Clock::now() + std::chrono::milliseconds (timeoutMs);
    float samples[1024];
    size_t filled = 0;   // bytes of a partial sample carried over
    while (! heard)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now()).count();
        pollfd p { fds[0], POLLIN, 0 };
        if (left <= 0 || poll (&p, 1, (int) left) <= 0)
            break;
        // A read may end inside a float, so new bytes go behind the leftover ones. After 10 bytes,
        // two samples are tested and 2 bytes move to the front; the next read continues at offset
        // 2. At most 3 bytes remain, so there is always room.
        const auto n = read (fds[0], reinterpret_cast<char*> (samples) + filled, sizeof (samples) - filled);
        if (n <= 0)
            break;
        filled += (size_t) n;
        const size_t whole = filled / sizeof (float);
        for (size_t i = 0; i < whole; ++i)
            heard = heard || std::abs (samples[i]) > level;
        std::memmove (samples, samples + whole, filled - whole * sizeof (float));
        filled -= whole * sizeof (float);
    }

    close (fds[0]);
    // The recorder has no end of its own, so it is stopped whether or not anything was heard.
    if (child > 0)
        stop (child);
    return heard;
}

//==============================================================================
PulseTone::PulseTone (const PulseDaemon& daemon, const std::string& sink, int sampleRate, double frequency, float amplitude)
{
    int fds[2];
    if (pipe2 (fds, O_CLOEXEC) != 0)
        return;

    pid = spawn ({ "pacat", "--playback", "--raw", "--format=float32le", "--rate=" + std::to_string (sampleRate),
                   "--channels=2", "--device=" + sink, "--latency-msec=30", "--stream-name=tone" },
                 environmentWith ({ "PULSE_SERVER=" + daemon.serverAddress(), "HOME=" + daemon.folder() }, {}),
                 fds[0], -1);
    // Only the player holds the read end now, so its exit makes the writer's next write fail and
    // ends the thread.
    close (fds[0]);
    pipeIn = fds[1];

    writer = std::thread ([this, sampleRate, frequency, amplitude]
    {
        // A closed pipe answers EPIPE here instead of a signal to the process.
        sigset_t pipeSignal;
        sigemptyset (&pipeSignal);
        sigaddset (&pipeSignal, SIGPIPE);
        pthread_sigmask (SIG_BLOCK, &pipeSignal, nullptr);

        // 480 stereo frames, which is 10 ms at 48 kHz.
        std::vector<float> frames (2 * 480);
        double phase = 0.0;
        const double step = 2.0 * M_PI * frequency / sampleRate;
        while (! stopping.load())
        {
            for (size_t i = 0; i < frames.size(); i += 2)
            {
                frames[i] = frames[i + 1] = amplitude * (float) std::sin (phase);
                // The phase carries over between blocks, so the sine has no jumps, and wrapping it
                // keeps its precision over a long run.
                phase = std::fmod (phase + step, 2.0 * M_PI);
            }
            const auto* bytes = reinterpret_cast<const char*> (frames.data());
            size_t done = 0;
            while (done < frames.size() * sizeof (float))
            {
                // A full pipe blocks here, which paces the thread to the player. A write may also
                // take only part of the block, hence the loop.
                const auto n = write (pipeIn, bytes + done, frames.size() * sizeof (float) - done);
                if (n <= 0)
                    return;
                done += (size_t) n;
            }
        }
    });
}

PulseTone::~PulseTone()
{
    // The order counts: the flag prevents another block, stopping the player frees a blocked
    // write, and the pipe is closed only after the join, when the thread no longer uses it.
    stopping = true;
    if (pid > 0 && ! exited)
        stop (pid);   // its end of the pipe closes, which ends a blocked write
    if (writer.joinable())
        writer.join();
    if (pipeIn >= 0)
        close (pipeIn);
}

bool PulseTone::isPlaying()
{
    if (pid <= 0 || exited)
        return false;
    // The answer is kept because a child can be reaped only once. A later check would find no such
    // child and take it for running, and the destructor must not signal a reaped pid.
    exited = reap (pid, 0);
    return ! exited;
}

//==============================================================================
ScopedPulseServer::ScopedPulseServer (const std::string& address)
{
    if (const char* value = std::getenv ("PULSE_SERVER"))
    {
        hadValue = true;
        // Copied, since setenv may invalidate the pointer that getenv returned.
        previous = value;
    }
    setenv ("PULSE_SERVER", address.c_str(), 1);
}

ScopedPulseServer::~ScopedPulseServer()
{
    // A variable that was set but empty is restored as empty, not removed.
    if (hadValue)
        setenv ("PULSE_SERVER", previous.c_str(), 1);
    else
        unsetenv ("PULSE_SERVER");
}
