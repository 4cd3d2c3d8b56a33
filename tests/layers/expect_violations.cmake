# Runs the layer check on a small tree built to break every rule once (and to keep each allowed
# include, quoted or in angle brackets) and fails unless the check fails naming exactly those
# breaches.
#   cmake -DCHECK=<check_layers.cmake> -DFIXTURE=<tree> -P expect_violations.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the layers:\n${text}")
endif()
set(expected
  "engine/include/stray.h: a header outside the layer folders"
  "engine/ui/strings.h: the name strings.h is also engine/core/strings.h"
  "engine/core/files.cpp: core includes bitmaps.h of graphics"
  "engine/graphics/fonts.cpp: graphics includes widgets.h of ui"
  "engine/ui/dialog.cpp: ui includes application.h of app"
  "engine/audio/mixer.cpp: audio includes widgets.h of ui"
  "engine/app/application.cpp: the engine includes the game's display/window.h"
  "engine/app/application.h: app includes host_entry.h of host"
  "engine/core/files.cpp: core includes widgets.h of ui"
  "game/ground/globals.cpp: ground includes draw.h of display"
  "game/objects/rect.cpp: objects includes flow.h of play"
  "game/frontend/menu.cpp: frontend includes editor.h of editor"
  "game/play/bitmaps.h: the name bitmaps.h is also engine/graphics/bitmaps.h"
  "game/stray_game.h: a header outside the game's layer folders"
  "engine/core/paths.cpp: core includes widgets.h of ui"
  "game/audio/sounds.cpp: audio includes draw.h of display"
  "tools/packer/packer.cpp: tools includes helper.h of tests/"
  "tools/packer/packer.h: tools includes timing.h of bench/"
  "bench/run_bench.cpp: bench includes helper.h of tests/"
  "game/shell/top.cpp: shell includes packer.h of tools/"
  "game/display/pack_sizes.cpp: game holds a file of the tools' tools/packer/pack_sizes.cpp"
  "game/ground/globals.cpp: game names the generator's table WalkAssets"
  "engine/app/application.cpp: app includes platform_services.h of host"
  "engine/app/application.cpp: app includes offscreen.h of support/"
  "engine/app/application.cpp: engine holds test scaffolding: it names OffscreenGame of support/"
  "engine/app/fake_clock.cpp: engine holds test scaffolding: a file named as a test's"
  "engine/graphics/offscreen.cpp: engine holds test scaffolding: a file of the name of support/offscreen.h"
  "game/objects/rect.cpp: game holds test scaffolding: it includes the test framework"
  "support/offscreen.h: support includes helper.h of tests/"
  "support/offscreen.h: support includes the game's draw.h"
  "engine/audio/mixer.cpp: engine prints past the terminal log"
  "game/ground/globals.cpp: game prints past the terminal log"
  "engine/audio/mixer.cpp: engine includes SDL, which only the platform stand-in uses"
  "game/ground/globals.cpp: game includes EGL, which only the platform stand-in and the host's window layer use"
  "tools/packer/packer.cpp: tools includes SDL, which only the platform stand-in uses"
  "engine/graphics/occlusion.cpp: the pass occlusion includes bitmaps.h, which a pass may not use"
  "engine/graphics/brush: on an include circle of the drawing layer (brush, canvas)"
  "engine/graphics/canvas: on an include circle of the drawing layer (brush, canvas)"
  "engine/graphics/brush.h: calls GL outside the back end"
  "39 layering violation")
foreach(line ${expected})
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the check's report: ${line}\n${text}")
  endif()
endforeach()
