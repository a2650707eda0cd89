#include "single_instance.h"

#include "shell/instance_request.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace shell {

unique_fd &unique_fd::operator=(unique_fd &&other) noexcept {
  if (this != &other) {
    if (m_fd >= 0)
      close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

unique_fd::~unique_fd() {
  if (m_fd >= 0)
    close(m_fd);
}

namespace {

constexpr const char *k_lock_name = "instance.lock";
constexpr const char *k_socket_name = "instance.socket";
// A running instance binds its socket right after taking the lock, so a later start waits only
// while the first one is between the two steps, or while a killed one's lock is being released.
constexpr auto k_answer_deadline = std::chrono::seconds(10);
constexpr gulong k_retry_microseconds = 50'000;
constexpr int k_socket_timeout_seconds = 5;

void present(const instance_guard &guard, const std::string &startup_id) {
  if (guard.present)
    guard.present(startup_id);
}

void on_present_action(GSimpleAction *, GVariant *parameter, gpointer guard) {
  present(*static_cast<const instance_guard *>(guard), g_variant_get_string(parameter, nullptr));
}

void on_activate(GApplication *, gpointer guard) {
  present(*static_cast<const instance_guard *>(guard), {});
}

// A launcher's request presents the windows too, then goes to whoever shows it.
bool take_launcher_request(const instance_guard &guard, std::string_view line) {
  const auto request = read_launcher_request(line);
  if (!request)
    return false;
  present(guard, {});
  if (guard.on_launcher_request)
    guard.on_launcher_request(*request);
  return true;
}

void on_show_action(GSimpleAction *, GVariant *parameter, gpointer guard) {
  take_launcher_request(*static_cast<const instance_guard *>(guard),
                        g_variant_get_string(parameter, nullptr));
}

// One request from a later start or a launcher: a line of at most k_max_launcher_request bytes,
// then EOF.
struct pending_request {
  const instance_guard &guard;
  gobject_ptr<GSocketConnection> connection;
  char line[k_max_launcher_request + 1];
};

void on_request_read(GObject *stream, GAsyncResult *outcome, gpointer user_data) {
  std::unique_ptr<pending_request> request(static_cast<pending_request *>(user_data));
  gsize length = 0;
  if (!g_input_stream_read_all_finish(G_INPUT_STREAM(stream), outcome, &length, nullptr))
    return;
  const std::string_view line(request->line, length);
  const auto startup_id = read_present_request(line);
  if (startup_id)
    present(request->guard, *startup_id);
  const bool taken = startup_id || take_launcher_request(request->guard, line);
  const std::string_view reply = taken ? "ok\n" : "refused\n";
  GOutputStream *out = g_io_stream_get_output_stream(G_IO_STREAM(request->connection.get()));
  g_output_stream_write_all(out, reply.data(), reply.size(), nullptr, nullptr, nullptr);
}

gboolean on_incoming(GSocketService *, GSocketConnection *connection, GObject *, gpointer guard) {
  GSocket *socket = g_socket_connection_get_socket(connection);
  g_socket_set_timeout(socket, k_socket_timeout_seconds);
  gobject_ptr<GCredentials> peer(g_socket_get_credentials(socket, nullptr));
  if (!peer || g_credentials_get_unix_user(peer.get(), nullptr) != getuid())
    return TRUE;
  auto *request = new pending_request{
      *static_cast<const instance_guard *>(guard),
      gobject_ptr<GSocketConnection>(G_SOCKET_CONNECTION(g_object_ref(connection))),
      {}};
  g_input_stream_read_all_async(g_io_stream_get_input_stream(G_IO_STREAM(connection)),
                                request->line, sizeof request->line, G_PRIORITY_DEFAULT, nullptr,
                                on_request_read, request);
  return TRUE;
}

// Socket paths are limited to 108 bytes; the folder's descriptor keeps the path short however
// deep the data folder lies.
std::string socket_path(const unique_fd &folder) {
  return "/proc/self/fd/" + std::to_string(folder.get()) + "/" + k_socket_name;
}

result<gobject_ptr<GSocketService>> listen_for_requests(const instance_guard &guard,
                                                        const unique_fd &folder) {
  unlinkat(folder.get(), k_socket_name, 0);
  gobject_ptr<GSocketService> service(g_socket_service_new());
  gobject_ptr<GSocketAddress> address(g_unix_socket_address_new(socket_path(folder).c_str()));
  GError *failure = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service.get()), address.get(),
                                     G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr,
                                     nullptr, &failure)) {
    gerror_ptr owned(failure);
    return error{std::string("cannot listen on ") + k_socket_name + ": " + owned->message};
  }
  g_signal_connect(service.get(), "incoming", G_CALLBACK(on_incoming),
                   const_cast<instance_guard *>(&guard));
  g_socket_service_start(service.get());
  return service;
}

// The running instance's answer: true once it presents its windows, false while none is heard.
// A listener of another user is an error: it would learn the startup id and could keep every
// later start from opening a window.
result<bool> ask_to_present(const unique_fd &folder, const std::string &data_folder,
                            const std::string &startup_id) {
  unique_fd client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (client.get() < 0)
    return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket_path(folder);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (connect(client.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
    return false;
  ucred peer{};
  socklen_t peer_size = sizeof peer;
  if (getsockopt(client.get(), SOL_SOCKET, SO_PEERCRED, &peer, &peer_size) != 0)
    return false;
  if (peer.uid != geteuid())
    return error{"the instance socket in " + data_folder + " is held by another user (uid " +
                 std::to_string(peer.uid) + ")"};
  const timeval timeout{k_socket_timeout_seconds, 0};
  setsockopt(client.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(client.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  const std::string request = present_request(startup_id);
  if (send(client.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(request.size()))
    return false;
  shutdown(client.get(), SHUT_WR);
  char reply[16];
  std::size_t length = 0;
  while (length < sizeof reply) {
    const ssize_t got = recv(client.get(), reply + length, sizeof reply - length, 0);
    if (got <= 0)
      break;
    length += static_cast<std::size_t>(got);
  }
  return std::string_view(reply, length) == "ok\n";
}

// The desktop's way: a unique name on the session bus. Without a bus the application registers
// as a local one and the lock alone decides.
gobject_ptr<GApplication> register_on_bus(instance_guard &guard, const std::string &identifier,
                                          const std::string &data_folder) {
  const std::string name = instance_bus_name(
      identifier, data_folder, data_folder == usual_data_folder(g_get_home_dir(), identifier));
  if (!g_application_id_is_valid(name.c_str()))
    return nullptr;
  gobject_ptr<GApplication> application(
      g_application_new(name.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  gobject_ptr<GSimpleAction> present(g_simple_action_new("present", G_VARIANT_TYPE_STRING));
  g_signal_connect(present.get(), "activate", G_CALLBACK(on_present_action), &guard);
  g_action_map_add_action(G_ACTION_MAP(application.get()), G_ACTION(present.get()));
  // The parameter is a whole launcher request line, as the socket carries it.
  gobject_ptr<GSimpleAction> show(g_simple_action_new("show", G_VARIANT_TYPE_STRING));
  g_signal_connect(show.get(), "activate", G_CALLBACK(on_show_action), &guard);
  g_action_map_add_action(G_ACTION_MAP(application.get()), G_ACTION(show.get()));
  g_signal_connect(application.get(), "activate", G_CALLBACK(on_activate), &guard);
  if (!g_application_register(application.get(), nullptr, nullptr))
    return nullptr;
  return application;
}

// Without its lock and socket the folder is not guarded, yet the application runs, as it does on a
// file system without locks: a folder it cannot write loses nothing to a second window.
void run_unguarded(const std::string &data_folder, const std::string &why) {
  std::fprintf(stderr, "running without the single-instance guard on %s: %s\n", data_folder.c_str(),
               why.c_str());
}

} // namespace

result<instance_role> claim_instance(instance_guard &guard, const std::string &identifier,
                                     const std::string &data_folder, const unique_fd &folder,
                                     const std::string &startup_id) {
  guard.application = register_on_bus(guard, identifier, data_folder);
  if (guard.application && g_application_get_is_remote(guard.application.get())) {
    // A string parameter must be UTF-8; the running instance drops an unusable id anyway.
    const std::string id = usable_startup_id(startup_id) ? startup_id : std::string();
    g_action_group_activate_action(G_ACTION_GROUP(guard.application.get()), "present",
                                   g_variant_new_string(id.c_str()));
    if (GDBusConnection *bus = g_application_get_dbus_connection(guard.application.get()))
      g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    return instance_role::presented;
  }

  // The lock in the data folder holds with or without a bus, and for starts that reach another
  // bus; the kernel releases it when its holder dies, however it dies.
  const auto deadline = std::chrono::steady_clock::now() + k_answer_deadline;
  for (;;) {
    unique_fd lock(
        openat(folder.get(), k_lock_name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0) {
      run_unguarded(data_folder,
                    std::string("cannot open ") + k_lock_name + ": " + std::strerror(errno));
      return instance_role::first;
    }
    if (flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      auto listener = listen_for_requests(guard, folder);
      // Holding the lock without a socket would keep every later start waiting for an answer;
      // without the lock they run beside this one at once.
      if (!listener) {
        run_unguarded(data_folder, listener.failure().message);
        return instance_role::first;
      }
      guard.listener = std::move(listener.value());
      guard.lock = std::move(lock);
      return instance_role::first;
    }
    if (errno != EWOULDBLOCK) {
      run_unguarded(data_folder,
                    std::string("cannot lock ") + k_lock_name + ": " + std::strerror(errno));
      return instance_role::first;
    }
    auto answer = ask_to_present(folder, data_folder, startup_id);
    if (!answer)
      return answer.failure();
    if (answer.value())
      return instance_role::presented;
    if (std::chrono::steady_clock::now() > deadline)
      return error{"another instance holds the data folder " + data_folder +
                   " but does not answer"};
    g_usleep(k_retry_microseconds);
  }
}

} // namespace shell
