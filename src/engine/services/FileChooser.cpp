/*
 * Runs one desktop dialog program at a time as a child process and collects the path it prints.
 * Start finds the program, spawns it with its standard output on a pipe and keeps the child's id
 * and the pipe's read end. Poll then drains that pipe without blocking, collects the exited child
 * and turns its exit code and first line into a status. The two handles are set together by Start
 * and reset together by Poll or Stop. In the browser build no process is run and Start and Poll
 * report that there is nothing.
 */
#include "engine/services/FileChooser.h"

#include "engine/Log.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;
#endif

namespace {

#ifndef __EMSCRIPTEN__
// The program's path when `name` is an executable file in one of PATH's folders.
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return {};
    }
    std::string folders(path);
    size_t start = 0;
    // With "/usr/bin:/bin" (13 characters) the passes cover 0 to 8 and 9 to 13; start then becomes
    // 14 and the loop ends.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = folders.substr(start, end - start);
        // An empty entry is skipped, not read as the current folder.
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            struct stat info {};
            // The regular-file test matters because a folder can also pass the X_OK check.
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return {};
}

// Compares the last path part only: "/usr/bin/kdialog" is cut after the slash at index 8.
bool IsKdialog(const std::string& program) {
    const size_t slash = program.find_last_of('/');
    return program.substr(slash == std::string::npos ? 0 : slash + 1) == "kdialog";
}
#endif

}  // namespace

FileChooser::~FileChooser() {
    Stop();
}

std::string FileChooser::Find() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    for (const char* name : {"zenity", "kdialog"}) {
        if (std::string found = OnPath(name); !found.empty()) {
            return found;
        }
    }
    return {};
#endif
}

bool FileChooser::Start(const std::string& title) {
#ifdef __EMSCRIPTEN__
    (void)title;
    return false;
#else
    // A second start would overwrite the handles of the running child, which could then be neither
    // read nor collected.
    if (IsOpen()) {
        return false;
    }
    const std::string program = Find();
    if (program.empty()) {
        return false;
    }
    std::vector<std::string> args;
    // The programs order the filter differently: kdialog wants patterns before the label, zenity
    // the label first. The title stays within one argument, so spaces need no quoting.
    if (IsKdialog(program)) {
        args = {"kdialog",           "--title", title,
                "--getopenfilename", ".",       "*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG|Pictures"};
    } else {
        args = {"zenity", "--file-selection", "--title=" + title,
                "--file-filter=Pictures | *.png *.jpg *.jpeg *.PNG *.JPG *.JPEG"};
    }
    // These pointers lead into the strings of args, which must stay unchanged until the spawn call
    // returns.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0) {
        Log::Warning("No file chooser: a pipe could not be made");
        return false;
    }
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    // Non-blocking, so Poll returns at once while the player is still choosing.
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    pid_t pid = -1;
    // posix_spawn returns its error number directly instead of setting errno.
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or the pipe would never report its end.
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        Log::Warning(FormatText("The file chooser '{0}' could not start (error {1})",
                                {program, std::to_string(error)}));
        return false;
    }
    _pid = pid;
    _out = pipeFds[0];
    _answer.clear();
    _path.clear();
    Log::Info(FormatText("Asked '{0}' for a picture", {program}));
    return true;
#endif
}

FileChooser::Status FileChooser::Poll() {
#ifdef __EMSCRIPTEN__
    return Status::Idle;
#else
    if (!IsOpen()) {
        return Status::Idle;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(_out, buffer, sizeof buffer);
        if (got > 0) {
            // Past the limit bytes are still read but dropped, so the child cannot stall on a full
            // pipe. The size is checked before appending, so the answer may exceed the limit by
            // less than one buffer.
            if (_answer.size() < MAX_ANSWER) {
                _answer.append(buffer, static_cast<size_t>(got));
            }
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        break;  // nothing more for now (EAGAIN), or the end of the output
    }
    int status = 0;
    // Zero means still running. Once the child is collected here its id must not be used again,
    // hence the reset below.
    const pid_t done = waitpid(_pid, &status, WNOHANG);
    if (done == 0) {
        return Status::Open;
    }
    // Whatever the program wrote before it ended.
    while (true) {
        const ssize_t got = read(_out, buffer, sizeof buffer);
        if (got > 0 && _answer.size() < MAX_ANSWER) {
            _answer.append(buffer, static_cast<size_t>(got));
        } else if (!(got < 0 && errno == EINTR)) {
            break;
        }
    }
    close(_out);
    _out = -1;
    _pid = -1;
    // A child killed by a signal has no exit code to read.
    if (done < 0 || !WIFEXITED(status)) {
        Log::Warning("The file chooser ended without an answer");
        return Status::Failed;
    }
    const int code = WEXITSTATUS(status);
    // One path on the first line.
    std::string path = _answer.substr(0, _answer.find('\n'));
    while (!path.empty() && (path.back() == '\r' || path.back() == ' ')) {
        path.pop_back();
    }
    if (code == 0 && !path.empty()) {
        _path = path;
        return Status::Chosen;
    }
    // Exit code 1 counts as a cancel, and so does success without a path; other codes are
    // failures.
    if (code == 1 || (code == 0 && path.empty())) {
        return Status::Cancelled;
    }
    Log::Warning(FormatText("The file chooser failed (exit code {0})", {std::to_string(code)}));
    return Status::Failed;
#endif
}

void FileChooser::Stop() {
#ifndef __EMSCRIPTEN__
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        // Waits until the child has ended, so it does not linger as a zombie.
        waitpid(_pid, &status, 0);
        _pid = -1;
    }
    if (_out >= 0) {
        close(_out);
        _out = -1;
    }
#else
    _pid = -1;
    _out = -1;
#endif
}
