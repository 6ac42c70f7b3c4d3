/* mapwatch NAME [SECONDS [TITLE]]: waits for the first top-level X window whose WM_CLASS name or class
 * is NAME (case-insensitive; Wine names a program's windows after its exe, e.g. "quillmere.exe") and,
 * when TITLE is given, whose title is TITLE, to be mapped, and prints the wall-clock time of that
 * MapNotify, the window's _NET_WM_PID, its id and its title:
 *
 *     ready                                        once it listens (start the program after this)
 *     mapped 1734662400.123456 12345 0x400003 Title
 *
 * Without a window manager every top-level window is a child of the root, so SubstructureNotify on
 * the root sees each map as it happens. Exits 1 when nothing matching is mapped within SECONDS
 * (default 60). Wall-clock time, so the caller can stamp the launch with bash's $EPOCHREALTIME. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>

/* A window may be gone again by the time its properties are asked for; that is no reason to stop. */
static int ignore_errors(Display *display, XErrorEvent *error) {
    (void)display;
    (void)error;
    return 0;
}

static double now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static int matches(Display *display, Window window, const char *name) {
    XClassHint hint = {0};
    if (!XGetClassHint(display, window, &hint)) return 0;
    int yes = (hint.res_name && strcasecmp(hint.res_name, name) == 0) ||
              (hint.res_class && strcasecmp(hint.res_class, name) == 0);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return yes;
}

static unsigned long window_pid(Display *display, Window window) {
    Atom type;
    int format;
    unsigned long count, left, pid = 0;
    unsigned char *data = NULL;
    Atom atom = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left,
                           &data) == Success &&
        data && format == 32 && count == 1)
        pid = *(unsigned long *)data;
    if (data) XFree(data);
    return pid;
}

/* The title as Wine sets it, in UTF-8; the caller frees it. */
static char *window_title(Display *display, Window window) {
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char *data = NULL;
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    char *title = NULL;
    if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &count, &left,
                           &data) == Success &&
        data && format == 8)
        title = strndup((const char *)data, count);
    if (data) XFree(data);
    return title ? title : strdup("");
}

int main(int argc, char **argv) {
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: %s NAME [SECONDS [TITLE]]\n", argv[0]);
        return 2;
    }
    const char *name = argv[1];
    double limit = argc > 2 ? atof(argv[2]) : 60.0;
    const char *want_title = argc > 3 ? argv[3] : NULL;
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwatch: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    /* The server has the selection once the round trip returns: no map after "ready" is missed. */
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);

    double deadline = now() + limit;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.event != root) continue;
            double at = now();
            Window window = event.xmap.window;
            if (!matches(display, window, name)) continue;
            char *title = window_title(display, window);
            if (want_title && strcmp(title, want_title) != 0) {
                free(title);
                continue;
            }
            printf("mapped %.6f %lu 0x%lx %s\n", at, window_pid(display, window), window, title);
            free(title);
            return 0;
        }
        double left = deadline - now();
        if (left <= 0) break;
        struct pollfd fd = {.fd = ConnectionNumber(display), .events = POLLIN};
        poll(&fd, 1, (int)(left * 1000) + 1);
    }
    printf("timeout\n");
    return 1;
}
