# Shared build rules: warnings, sanitizers, and the one-library-per-folder convention.

add_library(stunt_options INTERFACE)
# No fused multiply-add contraction: physics and replays must give the same bits on every build.
target_compile_options(stunt_options INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off)
if(STUNT_WERROR)
  target_compile_options(stunt_options INTERFACE -Werror)
endif()
if(STUNT_SANITIZE)
  set(stunt_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(stunt_options INTERFACE ${stunt_sanitizers})
  target_link_options(stunt_options INTERFACE ${stunt_sanitizers})
endif()

# stunt_library(<folder> [DEPS <targets>...])
# One static library per source folder, named stunt_<folder> with the alias stunt::<folder>.
# Sources are every .cpp below the folder, so adding a file needs no edit here.
function(stunt_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target stunt_${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC stunt_options ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE stunt_options ${ARG_DEPS})
  endif()
  add_library(stunt::${folder} ALIAS ${target})
endfunction()
