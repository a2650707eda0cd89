# Sourced by the install and package checks: check_search_files <root> <prefix> checks what GNOME
# Shell, KRunner and the session bus read to find Horalo's launcher search under <root><prefix>,
# counting failures with the caller's fail().
check_search_files() {
  local root=$1 prefix=$2 id=org.horalo.horalo
  local bus=$id.SearchProvider
  local share=$root$prefix/share
  local ini=$share/gnome-shell/search-providers/$id.search-provider.ini
  local service=$share/dbus-1/services/$bus.service
  local runner=$share/krunner/dbusplugins/$id-runner.desktop
  local file
  for file in "$ini" "$service" "$runner"; do
    [[ -f $file ]] || { fail "no ${file#$root}"; return; }
  done
  value() { sed -n "s/^$2=//p" "$1"; }

  [[ $(head -n1 "$ini") == "[Shell Search Provider]" ]] || fail "the search provider file lacks its group"
  [[ $(value "$ini" Version) == 2 ]] || fail "the search provider file is not Version=2"
  [[ -f $share/applications/$(value "$ini" DesktopId) ]] ||
    fail "the search provider's DesktopId '$(value "$ini" DesktopId)' is no installed launcher entry"
  [[ $(value "$ini" BusName) == "$bus" ]] || fail "the search provider's BusName is '$(value "$ini" BusName)'"
  [[ $(value "$ini" ObjectPath) == /org/horalo/horalo/SearchProvider ]] ||
    fail "the search provider's ObjectPath is '$(value "$ini" ObjectPath)'"

  # The bus finds a service by its file's name and starts the program at its absolute path.
  [[ $(head -n1 "$service") == "[D-BUS Service]" ]] || fail "the service file lacks its group"
  [[ $(value "$service" Name) == "$bus" ]] || fail "the service file names '$(value "$service" Name)'"
  local exec
  exec=$(value "$service" Exec)
  [[ $exec == "$prefix/libexec/horalo/horalo-search-provider" ]] ||
    fail "the service starts '$exec', not the provider in $prefix/libexec/horalo"
  [[ -x $root$exec ]] || fail "the service's program $exec is not installed"

  desktop-file-validate "$runner" || fail "the KRunner runner entry does not validate"
  [[ $(value "$runner" X-Plasma-API) == DBus ]] || fail "the runner is not a D-Bus runner"
  [[ $(value "$runner" X-Plasma-DBusRunner-Service) == "$bus" ]] ||
    fail "the runner names the service '$(value "$runner" X-Plasma-DBusRunner-Service)'"
  [[ $(value "$runner" X-Plasma-DBusRunner-Path) == /org/horalo/horalo/Runner ]] ||
    fail "the runner's path is '$(value "$runner" X-Plasma-DBusRunner-Path)'"
}
