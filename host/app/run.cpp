/*
 * Starts the program. It first answers flags that need no display and diverts to the jq worker
 * when started as one. It then fills the shared HostContext, opens GTK, locates the interface
 * files, creates the web context and then the view, and builds the window around the menu bar and
 * view. After that it enters the GTK main loop. Closing goes through the close guard; the window's
 * destroy signal ends the loop, and run returns 0.
 */
#include "host/app/run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/query/jq_worker.h"
#include "host/app/close_guard.h"
#include "host/app/menu_bar.h"
#include "host/app/web_view.h"
#include "host/common/host_context.h"
#include "host/common/identity.h"

namespace quillon::host {

// The single HostContext that the whole host shares, created on first call.
HostContext& host_context() {
  static HostContext context;
  return context;
}

namespace {

int startup_failure(const std::string& why) {
  std::fprintf(stderr, "error while running Quillon: %s\n", why.c_str());
  // Prints the reason to stderr and gives the exit status that run returns for every start-up
  // failure.
  return 101;
}

bool is_directory(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

// Installed: <prefix>/bin/quillon next to <prefix>/share/quillon/interface.
// Run from its build tree (make run, the tests): the project's interface/dist,
// even when a package is installed under the prefix the build was made for.
std::string find_web_root() {
  std::string exe_dir;
  // /proc/self/exe names the running binary. If it cannot be read, exe_dir stays empty and only
  // the fixed paths below are tried.
  if (gchar* exe = g_file_read_link("/proc/self/exe", nullptr)) {
    gchar* dir = g_path_get_dirname(exe);
    exe_dir = dir;
    g_free(dir);
    g_free(exe);
  }
  if (!exe_dir.empty()) {
    std::string installed = exe_dir + "/../share/quillon/interface";
    if (is_directory(installed)) return installed;
    // realpath makes the configured build directory canonical so it can be compared as a string.
    // If the directory no longer exists, realpath gives null and the binary does not count as
    // being in the build tree.
    char* build_dir = realpath(QUILLON_HOST_BUILD_DIR, nullptr);
    bool in_build_tree = build_dir && exe_dir == build_dir;
    std::free(build_dir);
    if (in_build_tree) return QUILLON_DEV_WEB_ROOT;
  }
  // Without a usable executable directory, the configured install path is used when present and
  // the development path otherwise.
  if (is_directory(QUILLON_INSTALLED_WEB_ROOT)) return QUILLON_INSTALLED_WEB_ROOT;
  return QUILLON_DEV_WEB_ROOT;
}

void set_window_icon(GtkWindow* window) {
  gtk_window_set_icon_name(window, "quillon");
  gtk_window_set_default_icon_name("quillon");
}

}  // namespace

int run(int argc, char** argv) {
  // The DMA-buffer renderer fails on many X servers and in virtual machines;
  // a value the user set (even empty) wins.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);

  // Answered before any display is opened, like every command-line tool.
  for (int i = 1; i < argc; ++i) {
    // All arguments are scanned for these flags first, so --version or --help anywhere wins over
    // the others. Whichever of them comes first is answered.
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts(kVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "Usage: quillon [--inspect] [FILE]\n"
          "Opens the %s window; FILE (a .json file or any existing file) is opened at start.\n\n"
          "  --inspect    enable the web inspector\n"
          "  --help       print this text\n"
          "  --version    print the version\n",
          kProductName);
      return 0;
    }
  }

  // The jq worker is this same program in a child process, without a window.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--jq-worker") == 0) return run_jq_worker(0, 1);

  HostContext& ctx = host_context();
  // The full argv, including the program name, is kept for the rest of the host to read.
  ctx.args.assign(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    // These flags may appear in any position; arguments not matched here are left for others to
    // read from ctx.args.
    if (std::strcmp(argv[i], "--automation") == 0) ctx.automation = true;
    if (std::strcmp(argv[i], "--inspect") == 0) ctx.inspect = true;
  }

  g_set_prgname("quillon");
  g_set_application_name(kProductName);
  // GTK is shown only the program name, so it neither parses nor removes the application's own
  // arguments.
  int gtk_argc = 1;
  char** gtk_argv = argv;
  if (!gtk_init_check(&gtk_argc, &gtk_argv)) return startup_failure("cannot open the display");

  ctx.web_root = find_web_root();
  // Checked before any web object is created, so a missing build fails with a clear message
  // instead of a blank window.
  if (!g_file_test((ctx.web_root + "/index.html").c_str(), G_FILE_TEST_EXISTS))
    return startup_failure("the interface is missing (" + ctx.web_root + "/index.html); build it with `make`");

  // The context must exist first: create_web_view reads ctx.web_context.
  ctx.web_context = create_web_context(ctx);
  ctx.view = create_web_view(ctx);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  ctx.window = window;
  gtk_window_set_title(GTK_WINDOW(window), kProductName);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GdkGeometry geometry{};
  geometry.min_width = 960;
  geometry.min_height = 640;
  // The window can be resized down to 960 by 640 but no smaller; it opens at 1280 by 800.
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  set_window_icon(GTK_WINDOW(window));

  GtkAccelGroup* accel = gtk_accel_group_new();
  // The group is attached before the menu is built, so Quit's Ctrl+Q is live as soon as the window
  // shows.
  gtk_window_add_accel_group(GTK_WINDOW(window), accel);
  GtkWidget* menu_bar = build_menu_bar(accel);
  if (!menu_bar) return startup_failure("the menu could not be built");

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), menu_bar, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(ctx.view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  // Destroying the window, whether from close_now or the view's close signal, ends gtk_main, and
  // run then returns 0.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The guard intercepts delete-event, so the window's close button asks the page before anything
  // is destroyed.
  install_close_guard(window);

  webkit_web_view_load_uri(ctx.view, "app://quillon/index.html");
  gtk_widget_show_all(window);
  // Focus starts in the view, so typed keys reach the page rather than the menu bar.
  gtk_widget_grab_focus(GTK_WIDGET(ctx.view));

  gtk_main();
  return 0;
}

}  // namespace quillon::host
