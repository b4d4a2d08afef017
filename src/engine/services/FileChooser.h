// The desktop's own "open a file" window, for a player bringing a picture: zenity (GNOME and
// most desktops) or kdialog (KDE), whichever is found first on PATH, run as a child process
// without a shell (the arguments go to it as they are) and polled once a frame, so the game
// keeps drawing while the player looks for the file. Where neither is found, or in the
// browser, Start says so and the caller offers a typed path instead. The caller owns it; a
// chooser still open when it goes is closed.
#pragma once

#include <string>
#include <vector>

class FileChooser {
public:
    enum class Status {
        Idle,       // nothing asked, or the answer was taken
        Open,       // the window is up: ask again next frame
        Chosen,     // a file was chosen: its path is in Path()
        Cancelled,  // the player closed the window without a choice
        Failed      // the program could not run or ended in an error
    };

    // Longest answer read from the program.
    static constexpr size_t MAX_ANSWER = 64 * 1024;

    FileChooser() = default;
    ~FileChooser();
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    // The program that would run, found on PATH now; empty when there is none.
    static std::string Find();
    // Opens the window titled `title`, offering PNG and JPEG pictures; false (nothing runs)
    // when there is no chooser or it cannot be started, or one is already open.
    bool Start(const std::string& title);
    // Reads what the window said so far; call once a frame while Open. A final status is
    // reported once, then the chooser is Idle again.
    Status Poll();
    bool IsOpen() const { return _pid > 0; }
    // The chosen file, after Poll returned Chosen.
    const std::string& Path() const { return _path; }
    // Closes a window still open (the game is leaving, or the dialog was closed).
    void Stop();

private:
    int _pid = -1;
    int _out = -1;  // the read end of the program's standard output
    std::string _answer;
    std::string _path;
};
