# Installs the build into a scratch prefix, then builds the README's example host against the installed
# package and runs it under an X server in memory: the example the README shows is the one that works.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output
                    WORKING_DIRECTORY ${WORK_DIR})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${result}):\n${output}")
    endif()
endfunction()

# The example is the C++ block that follows the README's "example host" marker.
file(READ ${README} readme)
string(FIND "${readme}" "<!-- example host -->" marker)
if(marker EQUAL -1)
    message(FATAL_ERROR "the README has no example host")
endif()
string(SUBSTRING "${readme}" ${marker} -1 readme)
string(FIND "${readme}" "```cpp\n" start)
string(SUBSTRING "${readme}" ${start} -1 readme)
string(LENGTH "```cpp\n" fence)
string(SUBSTRING "${readme}" ${fence} -1 readme)
string(FIND "${readme}" "```" end)
string(SUBSTRING "${readme}" 0 ${end} example)
file(MAKE_DIRECTORY ${WORK_DIR}/source)
file(COPY ${HOST_SOURCE}/CMakeLists.txt DESTINATION ${WORK_DIR}/source)
file(WRITE ${WORK_DIR}/source/main.cpp "${example}")

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${WORK_DIR}/source -B ${WORK_DIR}/host -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host)
# Closing the host's display unloads Mesa's driver, whose allocations then read as leaks of an unknown
# module that no suppression can name: the engine's own leaks are the other tests' to find.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
run(xvfb-run -a ${WORK_DIR}/host/VelmorHost)

file(READ ${WORK_DIR}/host.log log)
if(NOT log MATCHES "CreateList - MainScene - NbVertex : 8 - NbFaces : 12\n"
   OR NOT log MATCHES "GL objects made, 0 still held\n" OR log MATCHES "GL error")
    message(FATAL_ERROR "unexpected log:\n${log}")
endif()
message(STATUS "the installed package builds and runs the example host")
