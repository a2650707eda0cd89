// Any operation, caller address, key and window gets a decision from the grant check, and the
// decision agrees with a plain reading of the table: only our own top document in the main
// window runs anything, module operations only when the table lists them.
//
// Input: operation, view address, key and window label, separated by newlines.

#include "caller_identity.h"
#include "shell/permissions.h"

#include "fuzz_authority.h"
#include "fuzz_input.h"

#include <algorithm>

namespace {

constexpr std::string_view k_origin = "app://localhost";
constexpr std::string_view k_page_key = "0123456789abcdef0123456789abcdef";

bool listed(const shell::grant_table &table, std::string_view operation) {
  return std::any_of(table.allowed.begin(), table.allowed.end(),
                     [operation](const shell::granted_operation &entry) {
                       return entry.name.view() == operation;
                     });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const shell::permission_authority &authority = fuzz_authority();
  auto fields = input_fields(data, size);
  fields.resize(std::max<std::size_t>(fields.size(), 4));
  const std::string &operation = fields[0];
  const std::string &view_uri = fields[1];
  // A key field of "=" stands for the right key, so that the fuzzer reaches the granted side.
  const std::string key = fields[2] == "=" ? std::string(k_page_key) : fields[2];
  const std::string &window = fields[3];

  const shell::caller_report caller{view_uri, key, k_page_key, false};
  const bool ours = shell::is_our_document(caller, k_origin);
  const std::string origin = shell::origin_of_uri(view_uri);
  require(!ours || (origin == k_origin && key == k_page_key));

  const shell::call_site site{origin, ours, window, window};
  const auto refusal = authority.check(operation, site);
  if (refusal)
    require(*refusal == shell::not_allowed_error(operation));

  const bool in_main = window == "main";
  bool expected = false;
  if (ours && operation == shell::k_channel_fetch_operation)
    expected = true;
  else if (ours && !std::string_view(operation).starts_with(shell::k_module_prefix))
    expected = in_main;
  else if (ours)
    expected = in_main && listed(authority.table(), operation);
  require(!refusal == expected);

  (void)authority.url_in_scope(window, operation);
  return 0;
}
