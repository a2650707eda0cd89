/*
 * Answers the page's request to put an event in the desktop's calendar. handle passes the
 * arguments to add_event, which has them checked, builds the calendar object and gives it to the
 * desktop's open_event. Each way through add_event settles the reply once: a rejection with the
 * reason, or a resolve at the end.
 */
#include "calendar_plugin.h"

#include "calendar_event.h"

#include <chrono>
#include <utility>

namespace shell {
namespace {

class calendar_plugin final : public plugin {
public:
  calendar_plugin(calendar_desktop desktop, std::string product, std::string folder_name)
      : m_desktop(std::move(desktop)), m_product(std::move(product)),
        m_folder_name(std::move(folder_name)) {}

  std::string_view name() const override { return "calendar"; }

  std::span<const std::string_view> page_scripts() const override { return {}; }

  bool handle(const module_call &call, responder &reply) override {
    // False leaves the reply untouched. A refused event still returns true, because its reply has
    // already been rejected.
    if (call.operation != "add_event")
      return false;
    add_event(call.args, reply);
    return true;
  }

private:
  // The page hands over the event's fields only: the file's name, place and content are ours.
  void add_event(const nlohmann::json &args, responder &reply) const {
    const calendar_event_reading reading = read_calendar_event(args);
    if (!reading.event) {
      reply.reject(reading.refusal);
      return;
    }
    // The present time becomes DTSTAMP, while the event's own start goes to the desktop as the
    // file's stamp.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The id is drawn anew for each call, so adding the same event twice gives two UIDs.
    const std::string object = calendar_object(*reading.event, m_product,
                                               m_desktop.unique_id() + "@" + m_folder_name, now);
    const result<bool> opened =
        m_desktop.open_event(m_folder_name, utc_stamp(reading.event->start_ms), object);
    if (!opened) {
      reply.reject(opened.failure().message);
      return;
    }
    reply.resolve(nullptr);
  }

  calendar_desktop m_desktop;
  std::string m_product;
  std::string m_folder_name;
};

} // namespace

std::unique_ptr<plugin> make_calendar_plugin(calendar_desktop desktop, std::string product,
                                             std::string folder_name) {
  return std::make_unique<calendar_plugin>(std::move(desktop), std::move(product),
                                           std::move(folder_name));
}

} // namespace shell
