# libarchive for RAR reading, as built by scripts/build-libarchive.sh: static,
# from Debian's source package, once per world, cached outside the repository
# under <cache>/libarchive-<version>-<debian revision>-p<patch set>/{native,mingw,mingw32}
# (mingw32: the 32-bit Windows world).
# <patch set> names our patches (patches/libarchive), so a build made with
# other patches, or none, is never picked up.
#
#   DVR_LIBARCHIVE_ROOT  the prefix for the current world (include/ and
#                        lib/libarchive.a). Empty: the newest complete build
#                        under $DVR_CACHE, else under ~/.cache/dvr-suite.
#
# Defines the target LibArchive::LibArchive and DVR_LIBARCHIVE_PREFIX.
include_guard(GLOBAL)

# Same upstream version as the build script: both worlds read RAR with it.
set(_dvr_la_version 3.7.4)
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_dvr_la_world mingw32)
elseif(WIN32)
  set(_dvr_la_world mingw)
else()
  set(_dvr_la_world native)
endif()

set(DVR_LIBARCHIVE_ROOT "" CACHE PATH
    "libarchive prefix for this world (include/, lib/libarchive.a); empty = newest in the cache")

# The same key as the script: the start of the SHA-256 of the patches' bytes,
# taken in byte order of their names. Changing, adding or removing a patch
# reconfigures, which then asks for the library built with it.
file(GLOB _dvr_la_patches CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../patches/libarchive/*.patch")
list(SORT _dvr_la_patches)
set(_dvr_la_patch_bytes "")
foreach(_dvr_la_patch IN LISTS _dvr_la_patches)
  file(READ "${_dvr_la_patch}" _dvr_la_patch_text)
  string(APPEND _dvr_la_patch_bytes "${_dvr_la_patch_text}")
endforeach()
string(SHA256 _dvr_la_patch_set "${_dvr_la_patch_bytes}")
string(SUBSTRING "${_dvr_la_patch_set}" 0 12 _dvr_la_patch_set)
set(_dvr_la_patch_set "p${_dvr_la_patch_set}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_dvr_la_patches})

if(DVR_LIBARCHIVE_ROOT)
  set(DVR_LIBARCHIVE_PREFIX "${DVR_LIBARCHIVE_ROOT}")
  set(_dvr_la_looked "${DVR_LIBARCHIVE_ROOT}")
else()
  if(NOT "$ENV{DVR_CACHE}" STREQUAL "")
    set(_dvr_la_cache "$ENV{DVR_CACHE}")
  else()
    set(_dvr_la_cache "$ENV{HOME}/.cache/dvr-suite")
  endif()
  set(_dvr_la_looked "${_dvr_la_cache}/libarchive-${_dvr_la_version}-*-${_dvr_la_patch_set}/${_dvr_la_world}")
  # Only prefixes the script stamped as complete; a build cut short leaves none.
  file(GLOB _dvr_la_stamps
       "${_dvr_la_cache}/libarchive-${_dvr_la_version}-*-${_dvr_la_patch_set}/${_dvr_la_world}/.complete")
  set(DVR_LIBARCHIVE_PREFIX "")
  if(_dvr_la_stamps)
    # Natural order puts Debian revisions in sequence (-4 < -4+deb13u1 < -5).
    list(SORT _dvr_la_stamps COMPARE NATURAL ORDER DESCENDING)
    list(GET _dvr_la_stamps 0 _dvr_la_newest)
    get_filename_component(DVR_LIBARCHIVE_PREFIX "${_dvr_la_newest}" DIRECTORY)
  endif()
endif()

set(_dvr_la_lib "${DVR_LIBARCHIVE_PREFIX}/lib/libarchive.a")
set(_dvr_la_inc "${DVR_LIBARCHIVE_PREFIX}/include")
# Plain existence checks, not find_library: the cross toolchain confines every
# find_* call to the mingw sysroot, and the cache lies outside it on purpose.
if(NOT DVR_LIBARCHIVE_PREFIX OR NOT EXISTS "${_dvr_la_lib}"
   OR NOT EXISTS "${_dvr_la_inc}/archive.h" OR NOT EXISTS "${_dvr_la_inc}/archive_entry.h")
  message(FATAL_ERROR
    "libarchive for the ${_dvr_la_world} build was not found (looked in ${_dvr_la_looked}).\n"
    "Run scripts/build-libarchive.sh (after scripts/install-deps.sh on a fresh machine), "
    "or point DVR_LIBARCHIVE_ROOT at a prefix with include/archive.h and lib/libarchive.a.")
endif()

if(NOT TARGET LibArchive::LibArchive)
  add_library(LibArchive::LibArchive STATIC IMPORTED GLOBAL)
  # Imported include folders count as system headers, so libarchive's own
  # headers don't trip our -Werror.
  set_target_properties(LibArchive::LibArchive PROPERTIES
    IMPORTED_LOCATION "${_dvr_la_lib}"
    INTERFACE_INCLUDE_DIRECTORIES "${_dvr_la_inc}")
  if(WIN32)
    # The headers must not ask for dllimport, and the library gets its random
    # numbers from WinCrypt (advapi32). Nothing else: no zlib, no bcrypt.
    set_target_properties(LibArchive::LibArchive PROPERTIES
      INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC
      INTERFACE_LINK_LIBRARIES advapi32)
  endif()
  # Natively everything it uses (iconv included) is in glibc itself.
endif()

message(STATUS "libarchive (${_dvr_la_world}): ${DVR_LIBARCHIVE_PREFIX}")
