// The station's start as seen on the X screen: from its launch to its first
// window shown (mapped and viewable) and to an area of the screen painted
// (no longer one plain colour). Launches the program in the given folder,
// prints its pid and both times, then waits for it to end and exits with its
// status, so that the program stays its child until then.
//
// Usage: bench_startup <program> <folder> <x> <y> <width> <height> [timeout s]
// Prints lines "pid N", "window_shown_ms T", "painted_ms T" (or "timeout").
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether a top-level window of that process is mapped and viewable.
bool windowShown(xcb_connection_t* x, xcb_window_t root, xcb_atom_t pidAtom, pid_t pid) {
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), &std::free);
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr),
            &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        const Reply<xcb_get_property_reply_t> property(
            xcb_get_property_reply(
                x, xcb_get_property(x, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!property || xcb_get_property_value_length(property.get()) != 4) continue;
        uint32_t owner = 0;
        std::memcpy(&owner, xcb_get_property_value(property.get()), sizeof owner);
        if (owner == static_cast<uint32_t>(pid)) return true;
    }
    return false;
}

struct Area {
    int16_t x, y;
    uint16_t width, height;
};

// Painted: more than one pixel in a hundred differs from the area's first one.
bool painted(xcb_connection_t* x, xcb_window_t root, const Area& a) {
    const Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(
            x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, root, a.x, a.y, a.width, a.height, ~0U),
            nullptr),
        &std::free);
    if (!image) return false;
    const int bytes = xcb_get_image_data_length(image.get());
    const uint8_t* data = xcb_get_image_data(image.get());
    if (bytes < 4) return false;
    uint32_t first = 0;
    std::memcpy(&first, data, 4);
    int differing = 0;
    for (int i = 0; i + 4 <= bytes; i += 4) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, data + i, 4);
        if ((pixel & 0xFFFFFFU) != (first & 0xFFFFFFU)) ++differing;
    }
    return differing > bytes / 4 / 100;
}

long msSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: bench_startup <program> <folder> <x> <y> <width> <height> "
                             "[timeout s]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Area area{
        static_cast<int16_t>(std::atoi(argv[3])), static_cast<int16_t>(std::atoi(argv[4])),
        static_cast<uint16_t>(std::atoi(argv[5])), static_cast<uint16_t>(std::atoi(argv[6]))};
    const auto timeout = std::chrono::seconds(argc > 7 ? std::atoi(argv[7]) : 60);

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t pidAtom = atom(x, "_NET_WM_PID");

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The X connection is left alone: disconnecting would shut it for the parent too.
        if (chdir(argv[2]) != 0) _exit(127);
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return 2;
    std::printf("pid %d\n", pid);

    // Polls every 5 ms: the window first, then the area.
    bool shown = false;
    bool done = false;
    while (!done && Clock::now() - start < timeout) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::printf("ended before painting\n");
            return 1;
        }
        if (!shown && windowShown(x, root, pidAtom, pid)) {
            shown = true;
            std::printf("window_shown_ms %ld\n", msSince(start));
        }
        if (shown && painted(x, root, area)) {
            done = true;
            std::printf("painted_ms %ld\n", msSince(start));
        }
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!done) std::printf("timeout\n");
    xcb_disconnect(x);

    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
