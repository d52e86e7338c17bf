// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The station's start as seen on the X screen, watched from outside: from
// the moment it was launched to its first window shown (mapped and viewable)
// and to an area of the screen painted (no longer one plain colour). The
// program is started by the caller, as a user's shell or desktop would; this
// only watches it, and ends once the area is painted.
//
// Usage: bench_startup <pid> <launched> <x> <y> <width> <height> [timeout s]
// <launched> is the wall-clock time of the launch in seconds since the epoch,
// with a fraction (bash's $EPOCHREALTIME). Prints "window_shown_ms T" and
// "painted_ms T", or "timeout", or "ended" when the process went away first.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/types.h>
#include <thread>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::system_clock;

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

bool running(pid_t pid) {
    return kill(pid, 0) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: bench_startup <pid> <launched> <x> <y> <width> <height> "
                             "[timeout s]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const auto pid = static_cast<pid_t>(std::atol(argv[1]));
    const Clock::time_point launched(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::strtod(argv[2], nullptr))));
    const Area area{
        static_cast<int16_t>(std::atoi(argv[3])), static_cast<int16_t>(std::atoi(argv[4])),
        static_cast<uint16_t>(std::atoi(argv[5])), static_cast<uint16_t>(std::atoi(argv[6]))};
    const auto timeout = std::chrono::seconds(argc > 7 ? std::atoi(argv[7]) : 60);
    const auto msSinceLaunch = [&launched] {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - launched).count());
    };

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t pidAtom = atom(x, "_NET_WM_PID");

    // Polls every 5 ms: the window first, then the area.
    bool shown = false;
    int status = 1;
    while (Clock::now() - launched < timeout) {
        if (!running(pid)) {
            std::printf("ended\n");
            break;
        }
        if (!shown && windowShown(x, root, pidAtom, pid)) {
            shown = true;
            std::printf("window_shown_ms %ld\n", msSinceLaunch());
        }
        if (shown && painted(x, root, area)) {
            std::printf("painted_ms %ld\n", msSinceLaunch());
            status = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (status != 0 && running(pid)) std::printf("timeout\n");
    xcb_disconnect(x);
    return status;
}
