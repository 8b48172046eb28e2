// quillmere --window under Xvfb: the window shows what the off-screen
// renderer draws for the same frame, and mouse and key events injected into
// the X server reach the game as touches and the back key.

#include "support/TestServerOptions.h"

#include "devserver/core/DevServer.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, Status) would break anything included after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
const std::string kProgram = QM_BINARY_DIR "/host/desktop/quillmere";

// A child process with its standard output read line by line.
class Child {
public:
    // Starts argv[0] with its standard output on a pipe that the parent reads through out_. If the
    // pipe cannot be made, pid_ stays -1 and out_ null, so started() is false and the read methods
    // report the end of output.
    Child(const std::vector<std::string>& argv, const std::string& display) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            // An inherited DISPLAY is dropped, so a child sees either the display passed in or
            // none at all, whatever desktop the tests run on.
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
        }
        if (!display.empty()) env.push_back("DISPLAY=" + display);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // The pointers refer to the strings inside env, so they are taken only once env is
        // complete; a later push_back could move the strings and leave them dangling.
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // After a failed spawn the value in pid_ is unspecified, so it is reset to the "no child"
        // mark that started(), stop() and wait() test for.
        if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copy of the write end; while it is open, reads would never
        // see the end of output after the child exits.
        close(out[1]);
        out_ = fdopen(out[0], "r");
    }
    ~Child() {
        // The child is stopped and reaped while the pipe is still open, so it does not hit a
        // broken pipe if it prints while shutting down.
        stop();
        if (out_) fclose(out_);
    }
    bool started() const { return pid_ > 0; }
    // Reads lines until one contains `text` (true) or the output ends (false).
    bool waitForLine(const std::string& text) {
        char line[512];
        while (out_ && std::fgets(line, sizeof line, out_)) {
            // Lines are consumed as they are read, so successive waits must follow the order in
            // which the child prints. They are kept in seen_ for failure messages; readLine() does
            // not add to it.
            seen_ += line;
            if (std::string(line).find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The next line without its end, or empty when the output ended.
    std::string readLine() {
        char line[512];
        if (!out_ || !std::fgets(line, sizeof line, out_)) return {};
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
    const std::string& output() const { return seen_; }
    // Asks the child to stop and returns its exit status.
    int stop() {
        // Once the child is reaped, further calls return the stored status. The guard also matters
        // because kill() with pid -1 would signal every process the user may signal.
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // A normal exit gives its own code and a death by signal gives 128 plus the signal number,
        // as in a shell. SIGTERM is 15, so a child that does not handle it yields 143, and a test
        // expecting 0 proves an orderly exit.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    // Like stop(), but sends no signal: for a child that ends by itself, such as a run limited by
    // --frames.
    int wait() {
        if (pid_ <= 0) return status_;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    std::string seen_;
    // Stays -1 until a child has been reaped, which is also what stop() and wait() return if none
    // was started.
    int status_ = -1;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Rows run from the top, three bytes to a pixel: in a 1280-wide picture, at(2, 1) is byte
    // (1280 + 2) * 3 = 3846. Nothing is range-checked, so the caller must know the picture is
    // loaded and the point lies inside it.
    const uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// Gives each test its own X server, a connection to it for capturing and injecting input, and a
// scratch directory. The game runs as a separate process, so tests observe it only through its
// output, its files and the screen.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
        // The server picks a free display itself and says which, so tests
        // running side by side never share one.
        server_ = std::make_unique<Child>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                                                                   "1280x720x24", "-nolisten", "tcp"},
                                          "");
        ASSERT_TRUE(server_->started()) << "scripts/setup installs xvfb";
        // Blocks until Xvfb writes its display number, which it does once it accepts connections,
        // so XOpenDisplay below needs no retry.
        const std::string number = server_->readLine();
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
        x_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(x_, nullptr) << "Xvfb did not start on " << display_;
        // The process id keeps test processes running side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("qm_window_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The connection is closed before the server stops, because Xlib's default handler ends
        // the whole process when a connection breaks. The null check is needed since TearDown also
        // runs after a failed SetUp.
        if (x_) XCloseDisplay(x_);
        server_.reset();
        std::error_code ec;
        // With an error code, a failed removal does not throw out of TearDown.
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<Child> quillmere(std::vector<std::string> extra, bool window) {
        extra.insert(extra.begin(), "--test-card");
        return game(std::move(extra), window);
    }
    // The program with the game instead of the test card.
    std::unique_ptr<Child> game(std::vector<std::string> extra, bool window) {
        std::vector<std::string> argv = {kProgram, "--assets", QM_ASSETS_DIR, "--writable", (dir_ / "w").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        // Without a window the child gets no DISPLAY at all, which shows that off-screen drawing
        // does not need an X server.
        return std::make_unique<Child>(argv, window ? display_ : "");
    }

    // What the X server shows in the top-left 1280x720.
    Picture capture() {
        Picture p;
        // Reads the root window, which includes the windows shown on it. Comparing it with a
        // screenshot therefore relies on the game's window filling the screen from its top-left
        // corner. The area equals the screen size given to Xvfb; a larger one would be an X error.
        XImage* image = XGetImage(x_, DefaultRootWindow(x_), 0, 0, 1280, 720, AllPlanes, ZPixmap);
        if (!image) return p;
        p.width = 1280;
        p.height = 720;
        p.rgb.resize(1280u * 720u * 3u);
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                const unsigned long px = XGetPixel(image, x, y);
                uint8_t* d = p.rgb.data() + (static_cast<size_t>(y) * 1280 + x) * 3;
                // The shifts fit the 24-bit layout with red on top: 0xFF8040 becomes 255, 128, 64.
                d[0] = static_cast<uint8_t>((px & image->red_mask) >> 16);
                d[1] = static_cast<uint8_t>((px & image->green_mask) >> 8);
                d[2] = static_cast<uint8_t>(px & image->blue_mask);
            }
        }
        XDestroyImage(image);
        return p;
    }

    static Picture load(const fs::path& file) {
        Picture p;
        int channels = 0;
        // The final 3 makes stb convert to RGB whatever the file holds, matching the layout
        // capture() produces. If loading fails, rgb stays empty.
        unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
        if (data) {
            p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
            stbi_image_free(data);
        }
        return p;
    }

    void click(int x, int y) {
        // The pointer moves first because a button event carries no position of its own; -1 means
        // the screen the pointer is on.
        XTestFakeMotionEvent(x_, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(x_, 1, True, CurrentTime);
        XTestFakeButtonEvent(x_, 1, False, CurrentTime);
        // Xlib only queues the requests. Without the flush they could stay in this process while
        // the test waits for the game to react.
        XFlush(x_);
    }
    void pressEscape() {
        // XTest takes keycodes, which depend on the server's keyboard map, so the key is looked up
        // by its symbol.
        const KeyCode escape = XKeysymToKeycode(x_, XK_Escape);
        XTestFakeKeyEvent(x_, escape, True, CurrentTime);
        XTestFakeKeyEvent(x_, escape, False, CurrentTime);
        XFlush(x_);
    }
    // Captures until the pixel satisfies `want` (the program draws on its own
    // clock) or a generous limit passes.
    bool captureUntil(int x, int y, bool (*want)(const uint8_t*)) {
        // 300 rounds with a 20 ms pause give at least 6 seconds before giving up. A failed capture
        // counts as a miss and is retried.
        for (int i = 0; i < 300; ++i) {
            Picture p = capture();
            if (!p.rgb.empty() && want(p.at(x, y))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string display_;
    std::unique_ptr<Child> server_;
    Display* x_ = nullptr;
    fs::path dir_;
};

TEST_F(Window, TheWindowShowsTheSamePictureAsTheOffscreenScreenshotOfThatFrame) {
    auto offscreen = quillmere({"--frames", "3", "--screenshot", (dir_ / "shots").string()}, false);
    ASSERT_TRUE(offscreen->waitForLine("screenshot")) << offscreen->output();
    // Waits for the program to end by itself, so the PNG is completely written before it is
    // loaded.
    ASSERT_EQ(offscreen->wait(), 0);
    const Picture expected = load(dir_ / "shots" / "frame-000003.png");
    ASSERT_EQ(expected.width, 1280) << offscreen->output();

    // Pausing at frame 3 holds the same frame that was saved off-screen, and the high frame limit
    // keeps the program alive until stop().
    auto window = quillmere({"--window", "--frames", "100000", "--pause-at", "3"}, true);
    ASSERT_TRUE(window->waitForLine("paused at frame 3")) << window->output();
    const Picture shown = capture();
    ASSERT_EQ(shown.width, 1280);
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < shown.rgb.size(); i += 3) {
        bool same = true;
        // Each channel may differ by up to 3, so 100 and 103 match but 100 and 104 do not. The
        // bytes are promoted to int before subtracting, so a negative difference does not wrap.
        for (size_t k = 0; k < 3; ++k) same = same && std::abs(shown.rgb[i + k] - expected.rgb[i + k]) <= 3;
        differing += same ? 0 : 1;
        lit += shown.rgb[i] + shown.rgb[i + 1] + shown.rgb[i + 2] > 0 ? 1 : 0;
    }
    // Two black pictures would also match, so more than half of the 921600 pixels must be lit.
    EXPECT_GT(lit, shown.rgb.size() / 3 / 2) << "the window shows the card, not a black screen";
    EXPECT_EQ(differing, 0u) << "pixels of the window that differ from the off-screen frame";
    EXPECT_EQ(window->stop(), 0) << "a stop request ends the program cleanly";
}

TEST_F(Window, MouseClicksAreTouchesAtTheirDesignPointAndEscapeIsTheBackKey) {
    auto window = quillmere({"--window", "--log-input"}, true);
    // Input is injected only once the window exists; earlier events would have no window to go to.
    ASSERT_TRUE(window->waitForLine("drawing in a window")) << window->output();
    auto white = [](const uint8_t* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; };
    ASSERT_TRUE(captureUntil(640, 660, white)) << "the marker starts at the bottom centre";

    click(300, 200);
    // Design coordinates count y from the bottom: 720 - 200 = 520, while x stays 300.
    ASSERT_TRUE(window->waitForLine("touch began at 300,200 (design 300.0,520.0)")) << window->output();
    ASSERT_TRUE(window->waitForLine("touch ended at 300,200")) << window->output();
    EXPECT_TRUE(captureUntil(300, 200, white)) << "the marker follows the touch";

    pressEscape();
    ASSERT_TRUE(window->waitForLine("back key released")) << window->output();
    // Looks for red at the point that was just white, so the match can only come from a change
    // after the touch.
    EXPECT_TRUE(captureUntil(300, 200, [](const uint8_t* p) { return p[0] > 240 && p[1] < 20 && p[2] < 20; }))
        << "the back key reached the game";
    EXPECT_EQ(window->stop(), 0);
}

TEST_F(Window, TheGamesRoadPlaysInTheWindowOnItsOwnClock) {
    // The same road player as headless runs, on the real clock: it reaches the
    // main menu and the window shows it.
    devserver::DevServer server(enginetest::testServerOptions());
    ASSERT_TRUE(server.start());
    auto window = game({"--window", "--server", "http://127.0.0.1:" + std::to_string(server.port()) + "/",
                        "--print-road", "--seed", "1"},
                       true);
    ASSERT_TRUE(window->waitForLine("drawing in a window")) << window->output();
    // The waits stand in the order the road prints these lines, since each one discards what it
    // reads past.
    ASSERT_TRUE(window->waitForLine("start pressed on server")) << window->output();
    ASSERT_TRUE(window->waitForLine("scene MainMenuScene")) << window->output();
    auto lit = [this] {
        const Picture shown = capture();
        size_t count = 0;
        for (size_t i = 0; i < shown.rgb.size(); i += 3)
            count += shown.rgb[i] + shown.rgb[i + 1] + shown.rgb[i + 2] > 0;
        return count;
    };
    size_t shown = 0;
    // The scene's name may be printed before its picture is on screen, so the capture repeats
    // until more than a quarter of the pixels (230400) are lit or 300 tries are used up.
    for (int i = 0; i < 300 && shown <= 1280u * 720 / 4; ++i) {
        shown = lit();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(shown, 1280u * 720 / 4) << "the window shows the main menu, not a black screen";
    // The game stops before the server does, so its exit status is not affected by losing the
    // connection.
    EXPECT_EQ(window->stop(), 0) << window->output();
    server.stop();
}

} // namespace
