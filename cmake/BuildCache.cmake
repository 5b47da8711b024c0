# Every clone of the tree on this machine shares its compiled objects through ccache. Paths inside the tree are
# hashed relative to it and the working directory is left out of the hash; debug information and __FILE__ name
# the tree as "." instead of the clone's folder, so two clones of one commit build the same objects. The
# precompiled headers are cached too (ccache's documented sloppiness for them).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(RADEZE_CCACHE_MAXSIZE "5G" CACHE STRING "Largest size of the compiler cache shared by the clones")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_MAXSIZE=${RADEZE_CCACHE_MAXSIZE}
      ${CCACHE_PROGRAM})
endif()
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
