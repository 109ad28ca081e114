# Runs a tool with the user's data folders pointed at an empty temporary folder and fails when
# the tool leaves anything there: tools must use --data-dir or a temporary folder of their own.
# Usage: cmake -DTOOL=<program> -DARGS=<;-list> -DSCRATCH=<folder> -P RunWithoutUserData.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/home")
set(ENV{HOME} "${SCRATCH}/home")
set(ENV{XDG_DATA_HOME} "${SCRATCH}/home/.local/share")
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{SDL_VIDEODRIVER} dummy)
execute_process(COMMAND "${TOOL}" ${ARGS} WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TOOL} failed: ${result}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true "${SCRATCH}/home/*")
file(REMOVE_RECURSE "${SCRATCH}")
if(left)
    message(FATAL_ERROR "${TOOL} wrote into the user's data folder: ${left}")
endif()
