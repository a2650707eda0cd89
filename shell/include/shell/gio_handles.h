/*
 * Gives GLib resources a single owner that drops its reference or frees its memory on destruction.
 */
#pragma once

#include <glib-object.h>

#include <memory>

namespace shell {

struct gobject_unref {
  void operator()(gpointer object) const noexcept {
    if (object)
      g_object_unref(object);
  }
};
template <class T> using gobject_ptr = std::unique_ptr<T, gobject_unref>;

struct gerror_free {
  // Needs no null check: unique_ptr skips its deleter for null.
  void operator()(GError *failure) const noexcept { g_error_free(failure); }
};
using gerror_ptr = std::unique_ptr<GError, gerror_free>;

struct gchar_free {
  void operator()(gchar *text) const noexcept { g_free(text); }
};
using gchar_ptr = std::unique_ptr<gchar, gchar_free>;

struct strv_free {
  // Frees each string up to the terminating NULL, then the array.
  void operator()(gchar **list) const noexcept { g_strfreev(list); }
};
using strv_ptr = std::unique_ptr<gchar *, strv_free>;

} // namespace shell
