# Fails when a file of an engine layer includes a header of a layer it may not use, when the
# engine includes a header of the game, when a folder of the game includes a header of a game layer
# above it, or when a header lives outside its layer's folder or shares its name with another; when
# the developer tools (tools/) or the benchmarks (bench/) include a header of the tests, the
# tools one of the benchmarks, or the engine or the game one of either; when the off-screen support
# (support/) includes a header of the game, the tests, the tools or the benchmarks, or the engine or
# the game one of it; when the engine or the game holds a file of a tool's name or names one of the
# sample-pack generator's own tables; when the engine or the game holds test scaffolding; when the
# engine or the game prints to the terminal other than through its log; and when a file outside the
# platform stand-in includes SDL, or EGL outside it and the host's EGL window layer. Quoted and
# angle-bracket includes of the project's headers are both read, an angle-bracket one naming a
# folder too (<display/draw.h>). Inside the drawing layer (engine/graphics), it fails on an include
# circle among its modules, on a pass over the command list that includes what a pass may not, and
# on GL called anywhere in the engine or the game but in the back end.
#
# Test scaffolding is recognised three ways: a file named as a test's or a stand-in's (a word test,
# tests, fake, mock, stub or fixture in its name, between underscores or at an end), or of the name
# of a file of support/; a class that support/ declares, named outside a comment; or an include of
# the test framework (gtest/, gmock/).
#   cmake -DSOURCE_DIR=<repository> -P check_layers.cmake
# Each layer may include headers of the layers listed for it; engine/host and game/shell are the tops.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}/engine")
  message(FATAL_ERROR "check_layers: no engine/ under SOURCE_DIR='${SOURCE_DIR}'")
endif()

set(LAYERS core graphics ui audio app host)
set(ALLOWED_core core)
set(ALLOWED_graphics core graphics)
set(ALLOWED_ui core graphics ui)
set(ALLOWED_audio core graphics audio)
set(ALLOWED_app core graphics ui audio app)
set(ALLOWED_host core graphics ui audio app host)

# The game's layers, from the ground up; a folder's subfolders (ground/format, catalogue/data,
# audio/data) belong to it. The game uses the whole engine.
set(GAME_LAYERS ground audio display catalogue objects play frontend editor shell)
set(GAME_ALLOWED_ground ground)
set(GAME_ALLOWED_audio ground audio)
set(GAME_ALLOWED_display ground audio display)
set(GAME_ALLOWED_catalogue ground audio display catalogue)
set(GAME_ALLOWED_objects ground audio display catalogue objects)
set(GAME_ALLOWED_play ground audio display catalogue objects play)
set(GAME_ALLOWED_frontend ground audio display catalogue objects play frontend)
set(GAME_ALLOWED_editor ground audio display catalogue objects play frontend editor)
set(GAME_ALLOWED_shell ${GAME_LAYERS})

string(REPLACE ";" ", " LAYER_NAMES "${LAYERS}")
string(REPLACE ";" ", " GAME_LAYER_NAMES "${GAME_LAYERS}")
set(violations "")
macro(report text)
  list(APPEND violations "${text}")
endmacro()

# Which layer each engine header belongs to, by file name (includes name headers without folders).
file(GLOB_RECURSE engine_headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/engine/*.h")
foreach(header ${engine_headers})
  string(REGEX MATCH "^engine/([^/]+)/" _ "${header}")
  set(layer "${CMAKE_MATCH_1}")
  get_filename_component(name "${header}" NAME)
  if(NOT layer IN_LIST LAYERS)
    report("${header}: a header outside the layer folders (${LAYER_NAMES})")
    continue()
  endif()
  if(DEFINED LAYER_OF_${name})
    report("${header}: the name ${name} is also ${PATH_OF_${name}}")
    continue()
  endif()
  set(LAYER_OF_${name} "${layer}")
  set(PATH_OF_${name} "${header}")
endforeach()

# The game's headers: their layer by file name, and their path below game/.
set(game_names "")
if(IS_DIRECTORY "${SOURCE_DIR}/game")
  file(GLOB_RECURSE game_headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/game/*.h")
  foreach(header ${game_headers})
    get_filename_component(name "${header}" NAME)
    string(REGEX REPLACE "^game/" "" below "${header}")
    list(APPEND game_names "${name}" "${below}")
    string(REGEX MATCH "^game/([^/]+)/" _ "${header}")
    set(layer "${CMAKE_MATCH_1}")
    if(NOT layer IN_LIST GAME_LAYERS)
      report("${header}: a header outside the game's layer folders (${GAME_LAYER_NAMES})")
      continue()
    endif()
    if(DEFINED PATH_OF_${name})
      report("${header}: the name ${name} is also ${PATH_OF_${name}}")
      continue()
    endif()
    set(GAME_LAYER_OF_${name} "${layer}")
    set(PATH_OF_${name} "${header}")
  endforeach()
endif()

# The headers of the tests, the support, the tools and the benchmarks: which of the four each name
# is, unless the engine or the game has a header of that name. A name the tests share with another
# of them is the other's: that is the one its include path finds.
set(OUTSIDE_TREES tests support tools bench)
set(OUTSIDE_ALLOWED_support support)
set(OUTSIDE_ALLOWED_tools support tools)
set(OUTSIDE_ALLOWED_bench support tools bench)
set(project_header_paths "|")
foreach(tree engine game ${OUTSIDE_TREES})
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${tree}")
    continue()
  endif()
  file(GLOB_RECURSE headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${tree}/*.h")
  # The check's own fixture is a tree of its own, not headers of the tests: its names (strings.h,
  # window.h, ...) would stand for system headers included anywhere.
  list(FILTER headers EXCLUDE REGEX "^tests/layers/fixture/")
  foreach(header ${headers})
    string(APPEND project_header_paths "${header}|")
    get_filename_component(name "${header}" NAME)
    if(tree IN_LIST OUTSIDE_TREES AND NOT DEFINED LAYER_OF_${name} AND NOT DEFINED GAME_LAYER_OF_${name})
      if(NOT DEFINED OWNER_OF_${name} OR OWNER_OF_${name} STREQUAL "tests")
        set(OWNER_OF_${name} "${tree}")
      endif()
    endif()
  endforeach()
endforeach()

# The project's includes of a file, quoted or in angle brackets, as a list of the included paths.
# An angle-bracket include counts when it names a project header, with or without folders
# (<display/draw.h> is game/display/draw.h, as the compiler finds it through the include path);
# <vector>, <GLES/gl.h> or the platform's <standin/standin.h> are not.
function(project_includes path out)
  file(STRINGS "${SOURCE_DIR}/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(result "")
  foreach(line ${lines})
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      list(APPEND result "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(included "${CMAKE_MATCH_1}")
      string(FIND "${project_header_paths}" "/${included}|" below)
      string(FIND "${project_header_paths}" "|${included}|" whole)
      if(NOT included MATCHES "/" OR NOT below EQUAL -1 OR NOT whole EQUAL -1)
        list(APPEND result "${included}")
      endif()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The first name of names (alternatives joined by |) that a file uses outside a comment line, or "".
function(first_name_used path names out)
  set(${out} "" PARENT_SCOPE)
  if(NOT names)
    return()
  endif()
  set(pattern "(^|[^A-Za-z0-9_])(${names})([^A-Za-z0-9_]|$)")
  file(STRINGS "${SOURCE_DIR}/${path}" lines REGEX "${pattern}")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*//")
      string(REGEX MATCH "${pattern}" _ "${line}")
      set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(scanned 0)
foreach(layer ${LAYERS})
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/engine/${layer}/*.h"
       "${SOURCE_DIR}/engine/${layer}/*.cpp")
  foreach(path ${files})
    math(EXPR scanned "${scanned} + 1")
    project_includes("${path}" includes)
    foreach(included ${includes})
      get_filename_component(name "${included}" NAME)
      if(included MATCHES "^game/" OR (included IN_LIST game_names AND NOT DEFINED LAYER_OF_${name}))
        report("${path}: the engine includes the game's ${included}")
      elseif(DEFINED OWNER_OF_${name})
        report("${path}: ${layer} includes ${name} of ${OWNER_OF_${name}}/")
      elseif(DEFINED LAYER_OF_${name})
        set(target "${LAYER_OF_${name}}")
        if(NOT target IN_LIST ALLOWED_${layer})
          report("${path}: ${layer} includes ${name} of ${target}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(layer ${GAME_LAYERS})
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/game/${layer}/*.h"
       "${SOURCE_DIR}/game/${layer}/*.cpp")
  foreach(path ${files})
    math(EXPR scanned "${scanned} + 1")
    project_includes("${path}" includes)
    foreach(included ${includes})
      get_filename_component(name "${included}" NAME)
      if(DEFINED OWNER_OF_${name})
        report("${path}: ${layer} includes ${name} of ${OWNER_OF_${name}}/")
      elseif(DEFINED GAME_LAYER_OF_${name})
        set(target "${GAME_LAYER_OF_${name}}")
        if(NOT target IN_LIST GAME_ALLOWED_${layer})
          report("${path}: ${layer} includes ${name} of ${target}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# The off-screen support uses the engine and the platform; the tools and the benchmarks use the
# engine, the game and the platform as any program does, the support and the tools' libraries;
# none of them the tests' helpers (what they share with the tests lives in support/).
foreach(tree support tools bench)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${tree}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${tree}/*.h" "${SOURCE_DIR}/${tree}/*.cpp")
  foreach(path ${files})
    math(EXPR scanned "${scanned} + 1")
    project_includes("${path}" includes)
    foreach(included ${includes})
      get_filename_component(name "${included}" NAME)
      if(DEFINED OWNER_OF_${name} AND NOT OWNER_OF_${name} IN_LIST OUTSIDE_ALLOWED_${tree})
        report("${path}: ${tree} includes ${name} of ${OWNER_OF_${name}}/")
      elseif(tree STREQUAL "support" AND (included MATCHES "^game/" OR (DEFINED GAME_LAYER_OF_${name}
                                                                        AND NOT DEFINED LAYER_OF_${name})))
        report("${path}: support includes the game's ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()

# What the engine and the game hold besides their includes.
# - The sample pack's generator keeps its own tables over the catalogue (the pictures' sizes, the
#   walk over every asset) in tools/: the engine and the game hold no file of a tool's name, and
#   declare none of the tables the generator alone reads.
# - Test scaffolding stays out of them: what tests, tools and benchmarks need to run them
#   off-screen lives in support/, the tests' own helpers in tests/.
# - They say everything on the terminal through engine/core/terminal_log.h, in the program's one
#   format: no other print to stdout or stderr outside a comment. The log itself, the engine's trace
#   printer (a format of its own) and the host's --help text are the exceptions.
set(GENERATOR_TABLES ArtSize ArtSizes SizeOf LogicalSizeInName AssetVisitor WalkAssets AllSets)
string(REPLACE ";" "|" generator_tables "${GENERATOR_TABLES}")
if(IS_DIRECTORY "${SOURCE_DIR}/tools")
  file(GLOB_RECURSE tool_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tools/*.cpp")
  foreach(path ${tool_files})
    get_filename_component(stem "${path}" NAME_WE)
    set(TOOL_FILE_${stem} "${path}")
  endforeach()
endif()

set(support_classes "")
if(IS_DIRECTORY "${SOURCE_DIR}/support")
  file(GLOB_RECURSE support_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/support/*.h" "${SOURCE_DIR}/support/*.cpp")
  foreach(path ${support_files})
    get_filename_component(stem "${path}" NAME_WE)
    set(SUPPORT_FILE_${stem} "${path}")
    file(STRINGS "${SOURCE_DIR}/${path}" declarations REGEX "^[ \t]*(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*")
    foreach(line ${declarations})
      string(REGEX MATCH "^[ \t]*(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)" _ "${line}")
      list(APPEND support_classes "${CMAKE_MATCH_2}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES support_classes)
endif()
string(REPLACE ";" "|" support_class_names "${support_classes}")
set(SCAFFOLDING_WORDS test tests fake mock stub fixture)
string(REPLACE ";" "|" scaffolding_words "${SCAFFOLDING_WORDS}")

set(OWN_PRINTERS engine/core/terminal_log.cpp engine/core/segment_trace.cpp)
# Only the back end calls GL (the drawing layer's rules below say why).
set(GL_OWNER "engine/graphics/gl_backend.cpp")
set(gl_call "(^|[^A-Za-z0-9_.>:])gl[A-Z][A-Za-z0-9]*[ \t]*\\(")
set(print_pattern "(fprintf|vfprintf|fputs|fputc|fwrite)[ \t]*\\([^;]*(stderr|stdout)|(^|[^A-Za-z0-9_>.:])(printf|puts)[ \t]*\\([ \t]*\"|(^|[^A-Za-z0-9_])perror[ \t]*\\(|std::(cerr|cout|clog)")

foreach(tree engine game)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${tree}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${tree}/*.h" "${SOURCE_DIR}/${tree}/*.cpp")
  foreach(path ${files})
    get_filename_component(stem "${path}" NAME_WE)
    string(TOLOWER "${stem}" lower)
    if(DEFINED TOOL_FILE_${stem})
      report("${path}: ${tree} holds a file of the tools' ${TOOL_FILE_${stem}}")
    endif()
    first_name_used("${path}" "${generator_tables}" table)
    if(table)
      report("${path}: ${tree} names the generator's table ${table}")
    endif()

    if(DEFINED SUPPORT_FILE_${stem})
      report("${path}: ${tree} holds test scaffolding: a file of the name of ${SUPPORT_FILE_${stem}}")
    elseif(lower MATCHES "(^|_)(${scaffolding_words})(_|$)")
      report("${path}: ${tree} holds test scaffolding: a file named as a test's")
    endif()
    file(STRINGS "${SOURCE_DIR}/${path}" frameworks REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](gtest|gmock)/")
    if(frameworks)
      report("${path}: ${tree} holds test scaffolding: it includes the test framework")
    endif()
    first_name_used("${path}" "${support_class_names}" class)
    if(class)
      report("${path}: ${tree} holds test scaffolding: it names ${class} of support/")
    endif()

    if(NOT path STREQUAL GL_OWNER)
      file(STRINGS "${SOURCE_DIR}/${path}" calls REGEX "${gl_call}")
      foreach(line ${calls})
        string(REGEX REPLACE "//.*$" "" code "${line}")
        if(code MATCHES "${gl_call}")
          report("${path}: calls GL outside the back end (${GL_OWNER}, by the rule of gl_direct.h)")
          break()
        endif()
      endforeach()
    endif()

    if(NOT path IN_LIST OWN_PRINTERS)
      file(STRINGS "${SOURCE_DIR}/${path}" prints REGEX "${print_pattern}")
      foreach(line ${prints})
        if(NOT line MATCHES "^[ \t]*//" AND NOT line MATCHES "fputs\\(HostUsage\\(\\), stdout\\)")
          report("${path}: ${tree} prints past the terminal log (terminal_log.h)")
          break()
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

# The system's window and display libraries belong to the platform stand-in (platform/, not
# scanned): SDL nowhere else; EGL besides only in the host's EGL window layer (engine/host) and in
# the renderer's swap for a frame drawn without the host (engine/graphics/gl_renderer.cpp).
set(EGL_USERS "^engine/host/|^engine/graphics/gl_renderer\\.cpp$")
foreach(tree engine game support tools bench)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${tree}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${tree}/*.h" "${SOURCE_DIR}/${tree}/*.cpp")
  foreach(path ${files})
    file(STRINGS "${SOURCE_DIR}/${path}" system REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](SDL|EGL/)")
    foreach(line ${system})
      if(line MATCHES "[\"<]SDL")
        report("${path}: ${tree} includes SDL, which only the platform stand-in uses")
      elseif(NOT path MATCHES "${EGL_USERS}")
        report("${path}: ${tree} includes EGL, which only the platform stand-in and the host's window layer use")
      endif()
    endforeach()
  endforeach()
endforeach()

# Inside the drawing layer (engine/graphics), by module (a file's name without its extension):
# - no include circle among its modules;
# - a pass over the command list reads the list and leaves a plan: it includes only the list, the
#   plan, what is known of textures, the switch, the polygon clipper, the other passes and the core;
# - only the back end calls GL: everything else drives it through the back end's calls of GL's
#   names, by the rule of gl_direct.h (engine/ and game/ alike).
set(GRAPHICS_PASSES frame_hold occlusion changed_area draw_merge opaque_background)
set(PASS_MAY_INCLUDE draw_list draw_plan texture_alpha plain_draw polygon_clip ${GRAPHICS_PASSES})
set(graphics_modules "")
if(IS_DIRECTORY "${SOURCE_DIR}/engine/graphics")
  file(GLOB graphics_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/engine/graphics/*.h"
       "${SOURCE_DIR}/engine/graphics/*.cpp")
  foreach(path ${graphics_files})
    get_filename_component(module "${path}" NAME_WE)
    list(APPEND graphics_modules "${module}")
    if(NOT DEFINED USES_${module})
      set(USES_${module} "")
    endif()
    project_includes("${path}" includes)
    foreach(included ${includes})
      get_filename_component(name "${included}" NAME)
      get_filename_component(used "${included}" NAME_WE)
      if(NOT LAYER_OF_${name} STREQUAL "graphics" OR used STREQUAL module)
        continue()
      endif()
      list(APPEND USES_${module} "${used}")
      if(module IN_LIST GRAPHICS_PASSES AND NOT used IN_LIST PASS_MAY_INCLUDE)
        report("${path}: the pass ${module} includes ${name}, which a pass may not use")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES graphics_modules)
  # Each module's reach, grown until it stands; a module that reaches itself lies on a circle.
  foreach(module ${graphics_modules})
    set(REACH_${module} "${USES_${module}}")
  endforeach()
  set(grown TRUE)
  while(grown)
    set(grown FALSE)
    foreach(module ${graphics_modules})
      set(reach "${REACH_${module}}")
      foreach(used ${REACH_${module}})
        list(APPEND reach ${REACH_${used}})
      endforeach()
      list(REMOVE_DUPLICATES reach)
      list(LENGTH reach now)
      list(LENGTH REACH_${module} before)
      if(now GREATER before)
        set(REACH_${module} "${reach}")
        set(grown TRUE)
      endif()
    endforeach()
  endwhile()
  foreach(module ${graphics_modules})
    if(module IN_LIST REACH_${module})
      set(circle "")
      foreach(other ${REACH_${module}})
        if(module IN_LIST REACH_${other})
          list(APPEND circle "${other}")
        endif()
      endforeach()
      list(SORT circle)
      string(REPLACE ";" ", " circle "${circle}")
      report("engine/graphics/${module}: on an include circle of the drawing layer (${circle})")
    endif()
  endforeach()
endif()

if(scanned EQUAL 0)
  message(FATAL_ERROR "check_layers: no engine sources found under ${SOURCE_DIR}/engine")
endif()
list(LENGTH violations count)
if(count GREATER 0)
  foreach(v ${violations})
    message("${v}")
  endforeach()
  message(FATAL_ERROR "check_layers: ${count} layering violation(s) in ${scanned} files")
endif()
message(STATUS "check_layers: ${scanned} files keep to their layers")
