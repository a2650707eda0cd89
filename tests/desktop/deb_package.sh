# Sourced by the .deb checks: builds the package of <build dir> into $scratch/pkg and sets $deb, and
# gives them fail(), which counts a failure in $failures and carries on.
build_deb() {
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" ||
    { cat "$scratch/cpack.log"; echo "FAIL: cpack could not build the package" >&2; exit 1; }
  deb=$(find "$scratch/pkg" -maxdepth 1 -name 'horalo_*.deb')
  [[ -n $deb ]] || { echo "FAIL: cpack wrote no horalo_*.deb" >&2; exit 1; }
}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
