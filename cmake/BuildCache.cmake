# Every clone of the tree on this machine shares its compiled objects through ccache. Paths inside the tree are
# hashed relative to it and the working directory is left out of the hash; debug information and __FILE__ name
# the tree as "." instead of the clone's folder, so two clones of one commit build the same objects. The
# precompiled headers are cached too (ccache's documented sloppiness for them). Only what that sharing needs is
# set for the compiles: the cache's size, place and the developer's own sloppiness stay as configured.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  execute_process(COMMAND ${CCACHE_PROGRAM} --get-config sloppiness
                  OUTPUT_VARIABLE configured ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "," ";" sloppiness "${configured}")
  list(APPEND sloppiness pch_defines time_macros include_file_mtime include_file_ctime)
  list(REMOVE_ITEM sloppiness "")
  list(REMOVE_DUPLICATES sloppiness)
  list(JOIN sloppiness "," sloppiness)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=${sloppiness}
      ${CCACHE_PROGRAM})
endif()
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
