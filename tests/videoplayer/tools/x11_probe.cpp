// x11_probe: what the end-to-end scripts cannot read with the usual X tools.
//   x11_probe cursor         the pointer's current cursor: "cursor WxH visible N", N its pixels
//                            that are not fully transparent
//   x11_probe saver          the screen saver's state: "saver on", "saver off" or "saver disabled"
//   x11_probe saver-after S  the screen saver starts after S seconds without input
#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

int cursor(xcb_connection_t* c) {
    Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    Reply<xcb_xfixes_get_cursor_image_reply_t> image(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr));
    if (!version || !image) {
        std::fprintf(stderr, "x11_probe: no cursor image\n");
        return 1;
    }
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image.get());
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(image.get());
    int visible = 0;
    for (int i = 0; i < count; ++i)
        visible += (pixels[i] >> 24) != 0;
    std::printf("cursor %dx%d visible %d\n", image->width, image->height, visible);
    return 0;
}

int saver(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    Reply<xcb_screensaver_query_info_reply_t> info(
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, screen->root), nullptr));
    if (!info) {
        std::fprintf(stderr, "x11_probe: no screen saver information\n");
        return 1;
    }
    const char* state = info->state == XCB_SCREENSAVER_STATE_ON    ? "on"
                        : info->state == XCB_SCREENSAVER_STATE_OFF ? "off"
                                                                   : "disabled";
    std::printf("saver %s\n", state);
    return 0;
}

int saverAfter(xcb_connection_t* c, int seconds) {
    xcb_set_screen_saver(c, static_cast<int16_t>(seconds), 0, XCB_BLANKING_PREFERRED, XCB_EXPOSURES_ALLOWED);
    xcb_force_screen_saver(c, XCB_SCREEN_SAVER_RESET);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11_probe: no display\n");
        return 1;
    }
    int code = 2;
    if (argc == 2 && std::strcmp(argv[1], "cursor") == 0)
        code = cursor(c);
    else if (argc == 2 && std::strcmp(argv[1], "saver") == 0)
        code = saver(c);
    else if (argc == 3 && std::strcmp(argv[1], "saver-after") == 0)
        code = saverAfter(c, std::atoi(argv[2]));
    else
        std::fprintf(stderr, "usage: x11_probe cursor | saver | saver-after SECONDS\n");
    xcb_disconnect(c);
    return code;
}
