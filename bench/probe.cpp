// Measures one run of a program on the X server named by DISPLAY, from outside it.
//
// It watches the X Damage events of the root window, which report every rectangle of
// pixels that any client changes, starts the program, and prints key=value lines:
//
//   frame_ms     exec to the moment every pixel of the first mapped window has been drawn
//   frame_cpu_ms CPU time of all the program's threads by then
//   hwm_kib      peak resident memory (VmHWM) once the window has settled
//   libs, libs_kib  shared objects mapped by then (plugins included), their file sizes
//   idle_cpu_us, idle_csw, idle_damage  CPU time, context switches and damaged rectangles
//                of all the program's threads over --idle seconds without input
//   click_us     one line per click: release of the button until the pixels of both cells of
//                the sliding tile (or of the clicked button) have changed
//   click_cpu_us the program's CPU time per click, pointer motion and press included
//   hwm100_kib, rss100_kib, hwm_end_kib, rss_end_kib  memory after 100 and after all clicks
//
// With --exit it only starts the program, its output to /dev/null, and prints exit_ms, exec
// to the program's exit, and exit_status; no display is needed then.
//
// Clicks are sent through XTest. With --target tiles the probe presses Start, finds the
// gap by its colour and slides one of its neighbours back and forth, so every click moves
// a tile; with --target button it clicks the Start button's place (the reference window).
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The program under measurement, ended when the probe gives up.
pid_t child = 0;

[[noreturn]] void Fail(const std::string& why)
{
    if (child > 0)
        kill(child, SIGKILL);
    std::fprintf(stderr, "probe: %s\n", why.c_str());
    std::exit(2);
}

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    [[nodiscard]] bool Intersects(const Rect& o) const
    {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

struct Options {
    double idleSeconds = 0;
    int clicks = 0;
    bool untilExit = false;
    std::string target = "tiles";
    std::vector<char*> command;
};

Options ParseOptions(int argc, char* argv[])
{
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string arg = argv[i];
        if (arg == "--exit") {
            options.untilExit = true;
            continue;
        }
        if (i + 1 >= argc)
            Fail("missing value after " + arg);
        if (arg == "--idle")
            options.idleSeconds = std::stod(argv[++i]);
        else if (arg == "--clicks")
            options.clicks = std::stoi(argv[++i]);
        else if (arg == "--target")
            options.target = argv[++i];
        else
            Fail("unknown option " + arg);
    }
    for (++i; i < argc; ++i)
        options.command.push_back(argv[i]);
    if (options.command.empty())
        Fail("usage: probe [--exit | [--idle S] [--clicks N] [--target tiles|button]] -- COMMAND...");
    options.command.push_back(nullptr);
    return options;
}

// The X connection with its Damage and XTest extensions.
class Display {
public:
    Display()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_) != 0)
            Fail("cannot connect to the X server");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const auto* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        const auto* test = xcb_get_extension_data(connection_, &xcb_test_id);
        if (damage == nullptr || damage->present == 0 || test == nullptr || test->present == 0)
            Fail("the X server lacks the Damage or XTest extension");
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(
            connection_, xcb_generate_id(connection_), root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        Pointer(XCB_MOTION_NOTIFY, 0, 0, 0);
        Sync();
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display() { xcb_disconnect(connection_); }

    void Sync()
    {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    void Pointer(std::uint8_t type, std::uint8_t button, int x, int y)
    {
        xcb_test_fake_input(connection_,
            type,
            button,
            XCB_CURRENT_TIME,
            root_,
            static_cast<std::int16_t>(x),
            static_cast<std::int16_t>(y),
            0);
        xcb_flush(connection_);
    }

    // Calls handle for every event until it returns true or the deadline passes; false on
    // the deadline. Each event comes with the moment the probe read it.
    bool Wait(Clock::time_point deadline,
        const std::function<bool(const xcb_generic_event_t&, Clock::time_point)>& handle)
    {
        for (;;) {
            while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
                if (handle(*event, Clock::now()))
                    return true;
            }
            if (xcb_connection_has_error(connection_) != 0)
                Fail("lost the X server");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() < 0)
                return false;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left.count()) + 1);
        }
    }

    // The damaged rectangle if the event is a Damage notification.
    [[nodiscard]] bool Damage(const xcb_generic_event_t& event, Rect& area) const
    {
        if ((event.response_type & 0x7f) != damageNotify_)
            return false;
        const auto& notify = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
        area = {notify.area.x, notify.area.y, notify.area.width, notify.area.height};
        return true;
    }

    // RGB of each pixel at the given root coordinates.
    std::vector<std::uint32_t> Pixels(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<std::uint32_t> colours;
        for (const auto& [x, y] : points) {
            auto* reply = xcb_get_image_reply(connection_,
                xcb_get_image(connection_,
                    XCB_IMAGE_FORMAT_Z_PIXMAP,
                    root_,
                    static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y),
                    1,
                    1,
                    ~0U),
                nullptr);
            if (reply == nullptr)
                Fail("cannot read pixels");
            std::uint32_t pixel = 0;
            std::memcpy(
                &pixel, xcb_get_image_data(reply), std::min<int>(4, xcb_get_image_data_length(reply)));
            colours.push_back(pixel & 0xffffffU);
            std::free(reply);
        }
        return colours;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damageNotify_ = 0;
};

// Per-thread CPU time and context switches of a process, summed.
struct Usage {
    std::int64_t cpuNs = 0;
    std::int64_t switches = 0;
};

Usage ReadUsage(pid_t pid)
{
    Usage usage;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::int64_t ns = 0;
        schedstat >> ns;
        usage.cpuNs += ns;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("voluntary_ctxt_switches:")
                || line.starts_with("nonvoluntary_ctxt_switches:"))
                usage.switches += std::stoll(line.substr(line.find(':') + 1));
        }
    }
    return usage;
}

std::int64_t StatusKib(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key + ":"))
            return std::stoll(line.substr(key.size() + 1));
    }
    Fail("no " + key + " for the program");
}

void PrintLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            files.insert(line.substr(slash));
    }
    std::uintmax_t bytes = 0;
    for (const auto& file : files) {
        std::error_code error;
        bytes += std::filesystem::file_size(file, error);
    }
    std::printf("libs=%zu\nlibs_kib=%ju\n", files.size(), bytes / 1024);
}

class Run {
public:
    Run(Display& display, const Options& options)
        : display_(display)
        , options_(options)
    {
    }

    void Start()
    {
        start_ = Clock::now();
        pid_ = fork();
        if (pid_ < 0)
            Fail("cannot fork");
        if (pid_ == 0) {
            execvp(options_.command[0], options_.command.data());
            std::_Exit(127);
        }
        child = pid_;
    }

    void Stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    // Waits for the first window of the program to be mapped and then completely drawn.
    void FirstFrame()
    {
        std::map<xcb_window_t, Rect> places;
        std::vector<char> drawn;
        std::int64_t missing = 0;
        const bool done = display_.Wait(
            start_ + std::chrono::seconds(20), [&](const xcb_generic_event_t& event, Clock::time_point when) {
                Rect area;
                switch (event.response_type & 0x7f) {
                case XCB_CREATE_NOTIFY: {
                    const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(event);
                    places[e.window] = {e.x, e.y, e.width, e.height};
                    return false;
                }
                case XCB_CONFIGURE_NOTIFY: {
                    const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
                    places[e.window] = {e.x, e.y, e.width, e.height};
                    return false;
                }
                case XCB_MAP_NOTIFY: {
                    const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
                    const Rect place = places[e.window];
                    if (window_.w == 0 && place.w >= 64 && place.h >= 64) {
                        window_ = place;
                        drawn.assign(
                            static_cast<std::size_t>(place.w) * static_cast<std::size_t>(place.h), 0);
                        missing = static_cast<std::int64_t>(drawn.size());
                    }
                    return false;
                }
                default:
                    if (window_.w == 0 || !display_.Damage(event, area))
                        return false;
                    const int x0 = std::max(area.x, window_.x) - window_.x;
                    const int x1 = std::min(area.x + area.w, window_.x + window_.w) - window_.x;
                    const int y0 = std::max(area.y, window_.y) - window_.y;
                    const int y1 = std::min(area.y + area.h, window_.y + window_.h) - window_.y;
                    for (int y = y0; y < y1; ++y) {
                        for (int x = x0; x < x1; ++x) {
                            char& pixel
                                = drawn[(static_cast<std::size_t>(y) * static_cast<std::size_t>(window_.w))
                                    + static_cast<std::size_t>(x)];
                            missing -= pixel == 0 ? 1 : 0;
                            pixel = 1;
                        }
                    }
                    if (missing > 0)
                        return false;
                    std::printf("frame_ms=%.3f\nframe_cpu_ms=%.3f\nwindow=%dx%d+%d+%d\n",
                        MsSince(start_, when),
                        static_cast<double>(ReadUsage(pid_).cpuNs) / 1e6,
                        window_.w,
                        window_.h,
                        window_.x,
                        window_.y);
                    return true;
                }
            });
        if (!done)
            Fail("the program showed no complete window within 20 s");
    }

    // Waits until no pixel of the window has changed for the quiet time.
    void Settle(std::chrono::milliseconds quiet, std::chrono::seconds atMost)
    {
        const auto deadline = Clock::now() + atMost;
        auto last = Clock::now();
        while (Clock::now() < deadline) {
            const bool damaged = display_.Wait(
                std::min(deadline, last + quiet), [&](const xcb_generic_event_t& event, Clock::time_point) {
                    Rect area;
                    return display_.Damage(event, area) && area.Intersects(window_);
                });
            if (!damaged)
                return;
            last = Clock::now();
        }
    }

    void AfterStart() const
    {
        std::printf("hwm_kib=%lld\n", static_cast<long long>(StatusKib(pid_, "VmHWM")));
        PrintLibraries(pid_);
    }

    void Idle()
    {
        const Usage before = ReadUsage(pid_);
        int damaged = 0;
        display_.Wait(Clock::now()
                + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(options_.idleSeconds)),
            [&](const xcb_generic_event_t& event, Clock::time_point) {
                Rect area;
                damaged += display_.Damage(event, area) && area.Intersects(window_) ? 1 : 0;
                return false;
            });
        const Usage after = ReadUsage(pid_);
        std::printf("idle_cpu_us=%.1f\nidle_csw=%lld\nidle_damage=%d\n",
            static_cast<double>(after.cpuNs - before.cpuNs) / 1000.0,
            static_cast<long long>(after.switches - before.switches),
            damaged);
    }

    void Clicks()
    {
        std::vector<std::pair<int, int>> places;
        const Rect startButton{8, 352, 130, 25};
        const auto centre = [&](const Rect& r) {
            return std::pair{window_.x + r.x + r.w / 2, window_.y + r.y + r.h / 2};
        };
        const auto inRoot = [&](const Rect& r) { return Rect{window_.x + r.x, window_.y + r.y, r.w, r.h}; };
        // Every click must change all of these: both cells of a sliding tile, or the button.
        std::vector<Rect> changes;
        if (options_.target == "tiles") {
            Click(centre(startButton), {window_});
            Settle(std::chrono::milliseconds(300), std::chrono::seconds(5));
            const auto [gap, neighbour] = GapAndNeighbour();
            places = {centre(Cell(neighbour)), centre(Cell(gap))};
            changes = {inRoot(Cell(neighbour)), inRoot(Cell(gap))};
        } else {
            places = {centre(startButton)};
            changes = {inRoot(startButton)};
        }
        const Usage before = ReadUsage(pid_);
        for (int i = 0; i < options_.clicks; ++i) {
            const double us = Click(places[static_cast<std::size_t>(i) % places.size()], changes);
            std::printf("click_us=%.1f\n", us);
            if (i + 1 == 100)
                Report("100");
        }
        const Usage after = ReadUsage(pid_);
        std::printf("click_cpu_us=%.1f\n",
            static_cast<double>(after.cpuNs - before.cpuNs) / 1000.0 / options_.clicks);
        Report("_end");
    }

private:
    static Rect Cell(int index) { return {8 + (index % 4) * 66 + 4, 56 + (index / 4) * 61 + 3, 60, 55}; }

    void Report(const std::string& suffix) const
    {
        std::printf("hwm%s_kib=%lld\nrss%s_kib=%lld\n",
            suffix.c_str(),
            static_cast<long long>(StatusKib(pid_, "VmHWM")),
            suffix.c_str(),
            static_cast<long long>(StatusKib(pid_, "VmRSS")));
    }

    // The gap is the one cell whose colour, just inside its top left corner, differs
    // from the other fifteen.
    std::pair<int, int> GapAndNeighbour()
    {
        std::vector<std::pair<int, int>> points;
        for (int i = 0; i < 16; ++i) {
            const Rect cell = Cell(i);
            points.emplace_back(window_.x + cell.x + 4, window_.y + cell.y + 4);
        }
        const auto colours = display_.Pixels(points);
        int gap = -1;
        for (int i = 0; i < 16; ++i) {
            if (std::count(colours.begin(), colours.end(), colours[static_cast<std::size_t>(i)]) == 1)
                gap = gap == -1 ? i : -2;
        }
        if (gap < 0)
            Fail("cannot tell the gap from the tiles");
        const int neighbour = gap % 4 > 0 ? gap - 1 : gap + 1;
        return {gap, neighbour};
    }

    // Moves the pointer there, presses and releases the left button; returns the
    // microseconds from the release until damage has reached every rectangle in changes.
    double Click(std::pair<int, int> place, const std::vector<Rect>& changes)
    {
        display_.Pointer(XCB_MOTION_NOTIFY, 0, place.first, place.second);
        Quiet(std::chrono::milliseconds(2));
        display_.Pointer(XCB_BUTTON_PRESS, 1, place.first, place.second);
        Quiet(std::chrono::milliseconds(2));
        const auto released = Clock::now();
        display_.Pointer(XCB_BUTTON_RELEASE, 1, place.first, place.second);
        Clock::time_point seen = released + std::chrono::seconds(1);
        std::vector<bool> reached(changes.size(), false);
        display_.Wait(seen, [&](const xcb_generic_event_t& event, Clock::time_point when) {
            Rect area;
            if (!display_.Damage(event, area))
                return false;
            for (std::size_t i = 0; i < changes.size(); ++i)
                reached[i] = reached[i] || area.Intersects(changes[i]);
            if (std::find(reached.begin(), reached.end(), false) != reached.end())
                return false;
            seen = when;
            return true;
        });
        Quiet(std::chrono::milliseconds(3));
        return std::chrono::duration<double, std::micro>(seen - released).count();
    }

    // Reads events until the window has had no damage for the given time.
    void Quiet(std::chrono::milliseconds time) { Settle(time, std::chrono::seconds(1)); }

    Display& display_;
    const Options& options_;
    Clock::time_point start_;
    pid_t pid_ = 0;
    Rect window_;
};

void TimeToExit(const Options& options)
{
    const auto start = Clock::now();
    child = fork();
    if (child < 0)
        Fail("cannot fork");
    if (child == 0) {
        // What the program prints is not the probe's to print.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        execvp(options.command[0], options.command.data());
        std::_Exit(127);
    }
    // A program that never ends is ended with the probe, after 20 s.
    const auto exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    pollfd fd{exited, POLLIN, 0};
    if (exited < 0 || poll(&fd, 1, 20000) != 1)
        Fail("the program did not end within 20 s");
    const auto end = Clock::now();
    int status = 0;
    waitpid(child, &status, 0);
    std::printf(
        "exit_ms=%.3f\nexit_status=%d\n", MsSince(start, end), WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

} // namespace

int main(int argc, char* argv[])
{
    const Options options = ParseOptions(argc, argv);
    if (options.untilExit) {
        TimeToExit(options);
        return 0;
    }
    Display display;
    Run run(display, options);
    run.Start();
    run.FirstFrame();
    run.Settle(std::chrono::milliseconds(300), std::chrono::seconds(5));
    run.AfterStart();
    if (options.idleSeconds > 0)
        run.Idle();
    if (options.clicks > 0)
        run.Clicks();
    run.Stop();
    std::fflush(stdout);
    return 0;
}
