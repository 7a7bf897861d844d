// A sending peer in C++, as another copy of the program would be: it speaks
// the note-send conversation on a port and times, from its connect(), the
// MapNotify of the new Jotling's window and the listener's "300". The Python
// peer of receive.py adds its own interpreter's time to every step; this one
// adds next to nothing.
//   receive_peer PORT MESSAGE-FILE   (DISPLAY names the X display)
// prints "shown-ms answered-ms".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

double now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "receive_peer: %s\n", what);
    std::exit(1);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// Qt maps a Jotling (a tool window) as a utility window.
bool isUtility(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, xcb_atom_t utility)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, type, XCB_ATOM_ATOM, 0, 16), nullptr);
    bool found = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n; ++i)
            found = found || atoms[i] == utility;
    }
    free(r);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        fail("usage: receive_peer PORT MESSAGE-FILE");
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<char> msg((std::istreambuf_iterator<char>(in)), {});
    if (msg.size() < 8)
        fail("no message");

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        fail("no X display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t utility = atom(c, "_NET_WM_WINDOW_TYPE_UTILITY");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // mask in place

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(std::atoi(argv[1])));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    const double t0 = now();
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        fail("connect failed");
    std::string replies;
    std::vector<xcb_window_t> mapped;
    std::vector<double> mappedAt;
    double shown = -1;
    double answered = -1;
    int step = 0; // 0: greeting awaited, 1: length echo awaited, 2: "300" awaited
    while (shown < 0 || answered < 0) {
        pollfd fds[2] = {{s, POLLIN, 0}, {xcb_get_file_descriptor(c), POLLIN, 0}};
        if (poll(fds, 2, 10000) <= 0)
            fail("nothing came in 10 s");
        // X first: a window mapped while a reply is awaited gets its own time
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!m->override_redirect) {
                    mapped.push_back(m->window);
                    mappedAt.push_back(now());
                }
            }
            free(e);
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char buf[64];
            const ssize_t n = recv(s, buf, sizeof buf, 0);
            if (n <= 0)
                fail("the listener closed the connection");
            replies.append(buf, size_t(n));
            if (step == 0 && replies.rfind("250", 0) == 0) {
                replies.clear();
                step = 1;
                send(s, msg.data(), 4, 0);
            } else if (step == 1 && !replies.empty()) {
                if (std::atol(replies.c_str()) != long(msg.size()))
                    fail("length not echoed");
                replies.clear();
                step = 2;
                send(s, msg.data() + 4, msg.size() - 4, 0);
            } else if (step == 2 && replies.rfind("300", 0) == 0) {
                answered = now();
            }
        }
        for (size_t i = 0; shown < 0 && i < mapped.size(); ++i)
            if (isUtility(c, mapped[i], type, utility))
                shown = mappedAt[i];
        mapped.clear();
        mappedAt.clear();
    }
    close(s);
    xcb_disconnect(c);
    std::printf("%.3f %.3f\n", (shown - t0) * 1000, (answered - t0) * 1000);
    return 0;
}
