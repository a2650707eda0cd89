# The limits on what Horalo takes from outside, written once: the build configures them into
# input_limits.h for C++ and input_limits.js for the page and the launcher search.

# A search query, from a launcher or the board's field: more terms or bytes than this are no time
# and no place, and are not read at all.
set(HORALO_QUERY_MAX_TERMS 12)
set(HORALO_QUERY_MAX_BYTES 160)

# A zone name: at most this many segments joined by "/", each a letter and then letters, digits
# or the other characters, and at most this long (the tz database's longest name has 32).
set(HORALO_ZONE_NAME_MAX_LENGTH 64)
set(HORALO_ZONE_NAME_MAX_SEGMENTS 4)
set(HORALO_ZONE_NAME_LETTERS "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
set(HORALO_ZONE_NAME_OTHERS "0123456789_+-")

# The data folder Horalo takes as the usual one lies at this path below the home folder, the XDG
# default; any other folder is told apart by a digest of its path.
set(HORALO_USUAL_DATA_HOME ".local/share")
