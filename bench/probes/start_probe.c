// Starts a program and measures it from outside, the same way for every program compared:
//  - the time from fork until its window shows list rows: the lower part of the window (where the
//    zone list sits below the header and search field) stops being one flat colour because row
//    text and separators are drawn there;
//  - the peak PSS summed over the process and all its descendants (WebKit's web and network
//    processes), from /proc/<pid>/smaps_rollup, sampled while it starts and for a while after.
// The tree is every process started under the probe, including helpers that a launcher such as
// dbus-run-session leaves behind: the probe adopts them as their subreaper.
// Prints one line of JSON and ends the whole process tree. START_PROBE_SHOT=file.ppm saves the
// window as it was when it counted as painted. START_PROBE_LEAVE_OUT="name ..." leaves processes
// of those names out of the memory sums (still listed in "settled"), such as the session bus that a
// desktop already runs.
//   start_probe SETTLE_MS TIMEOUT_MS -- PROGRAM [ARGS...]
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { k_max_procs = 64 };

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int parent_of(int pid) {
  char path[64], text[512];
  snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE *f = fopen(path, "r");
  if (!f)
    return -1;
  size_t n = fread(text, 1, sizeof text - 1, f);
  fclose(f);
  text[n] = 0;
  // The command name may hold spaces or parentheses; the fields after the last ')' do not.
  char *close = strrchr(text, ')');
  int ppid = -1;
  if (close)
    sscanf(close + 1, " %*c %d", &ppid);
  return ppid;
}

// The root and its descendants, found by walking /proc parent links.
static int process_tree(int root, int *out) {
  int count = 1;
  out[0] = root;
  int grew = 1;
  while (grew && count < k_max_procs) {
    grew = 0;
    DIR *proc = opendir("/proc");
    struct dirent *entry;
    while (proc && (entry = readdir(proc)) && count < k_max_procs) {
      int pid = atoi(entry->d_name);
      if (pid <= 0)
        continue;
      int known = 0, parent_known = 0, ppid = parent_of(pid);
      for (int i = 0; i < count; i++) {
        known |= out[i] == pid;
        parent_known |= out[i] == ppid;
      }
      if (!known && parent_known) {
        out[count++] = pid;
        grew = 1;
      }
    }
    if (proc)
      closedir(proc);
  }
  return count;
}

static long pss_kb(int pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/smaps_rollup", pid);
  FILE *f = fopen(path, "r");
  if (!f)
    return 0;
  long kb = 0;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "Pss: %ld kB", &kb) == 1)
      break;
  fclose(f);
  return kb;
}

static const char *process_name(int pid) {
  static char name[64];
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/comm", pid);
  FILE *f = fopen(path, "r");
  name[0] = 0;
  if (f) {
    if (fgets(name, sizeof name, f))
      name[strcspn(name, "\n\"\\")] = 0;
    fclose(f);
  }
  return name;
}

// Every process started under the probe, the probe itself left out.
static int program_tree(int *out) {
  int all[k_max_procs];
  int count = process_tree(getpid(), all);
  memcpy(out, all + 1, (count - 1) * sizeof *out);
  return count - 1;
}

static int left_out(int pid) {
  const char *names = getenv("START_PROBE_LEAVE_OUT");
  if (!names)
    return 0;
  const char *name = process_name(pid);
  const size_t length = strlen(name);
  for (const char *at = strstr(names, name); length && at; at = strstr(at + 1, name))
    if ((at == names || at[-1] == ' ') && (at[length] == 0 || at[length] == ' '))
      return 1;
  return 0;
}

static long tree_pss_kb(int *procs_out) {
  int procs[k_max_procs];
  int count = program_tree(procs);
  long total = 0;
  for (int i = 0; i < count; i++)
    total += left_out(procs[i]) ? 0 : pss_kb(procs[i]);
  *procs_out = count;
  return total;
}

static int window_pid(Display *display, Window window) {
  static Atom pid_atom = None;
  if (pid_atom == None)
    pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char *data = NULL;
  int pid = -1;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &items, &after, &data) == Success &&
      data && items == 1)
    pid = (int)*(unsigned long *)data;
  if (data)
    XFree(data);
  return pid;
}

static int in_tree(int pid, const int *procs, int count) {
  for (int i = 0; i < count; i++)
    if (procs[i] == pid)
      return 1;
  return 0;
}

// The largest viewable window that a process of the program's tree owns (the window manager
// reparents it, so search the whole window tree).
static Window find_window(Display *display, Window parent, const int *procs, int count,
                          int *best_area) {
  Window root_return, parent_return, *children = NULL, best = None;
  unsigned int n = 0;
  if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &n))
    return None;
  for (unsigned int i = 0; i < n; i++) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    int area = attributes.width * attributes.height;
    if (area > *best_area && attributes.width >= 400 &&
        in_tree(window_pid(display, children[i]), procs, count)) {
      *best_area = area;
      best = children[i];
    }
    Window inner = find_window(display, children[i], procs, count, best_area);
    if (inner != None)
      best = inner;
  }
  if (children)
    XFree(children);
  return best;
}

static int ignore_x_errors(Display *display, XErrorEvent *event) {
  (void)display;
  (void)event;
  return 0;
}

static int contrast(unsigned long p, unsigned long q) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int d = abs((int)((p >> shift) & 255) - (int)((q >> shift) & 255));
    most = d > most ? d : most;
  }
  return most;
}

// True when the band from 50% to 95% of the window's height shows rows of text: in each third of
// it, more than 0.2% of the sampled pixels differ sharply from their left neighbour. A blank page,
// a flat background or a half-drawn window (one edge per line) stays below that in some third.
static int list_painted(Display *display, Window window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable)
    return 0;
  const int top = a.height / 2, height = a.height * 45 / 100;
  XImage *image = XGetImage(display, window, 0, top, a.width, height, AllPlanes, ZPixmap);
  if (!image)
    return 0;
  int painted = 1;
  for (int third = 0; third < 3; third++) {
    long samples = 0, edges = 0;
    for (int y = third * height / 3; y < (third + 1) * height / 3; y += 2) {
      unsigned long left = XGetPixel(image, 0, y);
      for (int x = 2; x < a.width; x += 2) {
        unsigned long p = XGetPixel(image, x, y);
        samples++;
        edges += contrast(p, left) > 48;
        left = p;
      }
    }
    painted &= samples > 0 && edges * 500 > samples;
  }
  XDestroyImage(image);
  return painted;
}

// Saves what the window showed at the moment it counted as painted, to check the detection.
static void save_window(Display *display, Window window, const char *path) {
  XWindowAttributes a;
  FILE *f = fopen(path, "wb");
  if (!f || !XGetWindowAttributes(display, window, &a)) {
    if (f)
      fclose(f);
    return;
  }
  XImage *image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (image) {
    fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
    for (int y = 0; y < a.height; y++)
      for (int x = 0; x < a.width; x++) {
        unsigned long p = XGetPixel(image, x, y);
        unsigned char rgb[3] = {(p >> 16) & 255, (p >> 8) & 255, p & 255};
        fwrite(rgb, 1, 3, f);
      }
    XDestroyImage(image);
  }
  fclose(f);
}

static void end_tree(void) {
  int procs[k_max_procs];
  int count = program_tree(procs);
  for (int i = count - 1; i >= 0; i--)
    kill(procs[i], SIGTERM);
  usleep(300 * 1000);
  count = program_tree(procs);
  for (int i = count - 1; i >= 0; i--)
    kill(procs[i], SIGKILL);
  while (waitpid(-1, NULL, 0) > 0)
    ;
}

int main(int argc, char **argv) {
  if (argc < 5 || strcmp(argv[3], "--") != 0) {
    fprintf(stderr, "usage: start_probe SETTLE_MS TIMEOUT_MS -- PROGRAM [ARGS...]\n");
    return 2;
  }
  const double settle = atof(argv[1]), timeout = atof(argv[2]);
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "start_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  const double start = now_ms();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[4], argv + 4);
    _exit(127);
  }

  Window window = None;
  double window_ms = -1, painted_ms = -1, next_memory = start;
  long peak = 0, at_paint = 0;
  int procs = 0;
  for (;;) {
    const double t = now_ms();
    if (t - start > timeout || (painted_ms >= 0 && t - start > painted_ms + settle))
      break;
    // Adopted helpers that end are reaped here too.
    int child_ended = 0;
    for (pid_t ended; (ended = waitpid(-1, NULL, WNOHANG)) > 0;)
      child_ended |= ended == child;
    if (child_ended) {
      fprintf(stderr, "start_probe: %s exited early\n", argv[4]);
      end_tree();
      return 1;
    }
    if (t >= next_memory) {
      int count;
      long pss = tree_pss_kb(&count);
      if (pss > peak)
        peak = pss;
      if (count > procs)
        procs = count;
      next_memory = t + 100;
    }
    if (window == None) {
      int area = 0, procs_now[k_max_procs];
      const int count = program_tree(procs_now);
      window = find_window(display, DefaultRootWindow(display), procs_now, count, &area);
      if (window != None)
        window_ms = now_ms() - start;
    } else if (painted_ms < 0 && list_painted(display, window)) {
      painted_ms = now_ms() - start;
      int count;
      at_paint = tree_pss_kb(&count);
      if (getenv("START_PROBE_SHOT"))
        save_window(display, window, getenv("START_PROBE_SHOT"));
    }
    usleep(5 * 1000);
  }
  int count;
  const long settled = tree_pss_kb(&count);
  if (settled > peak)
    peak = settled;
  printf("{\"window_ms\": %.1f, \"painted_ms\": %.1f, \"pss_at_paint_kb\": %ld, "
         "\"pss_settled_kb\": %ld, \"pss_peak_kb\": %ld, \"processes\": %d, \"settled\": {",
         window_ms, painted_ms, at_paint, settled, peak, procs);
  int tree[k_max_procs];
  count = program_tree(tree);
  for (int i = 0; i < count; i++)
    printf("%s\"%s\": %ld", i ? ", " : "", process_name(tree[i]), pss_kb(tree[i]));
  printf("}}\n");
  end_tree();
  XCloseDisplay(display);
  return painted_ms < 0;
}
