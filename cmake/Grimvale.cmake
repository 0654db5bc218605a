# Helpers shared by every program's build files.
include(GoogleTest)

# Test executables that need no window system; the sanitizer CI build runs only these.
add_custom_target(core-tests)
# libFuzzer targets; built only in a GRIMVALE_FUZZ configuration.
add_custom_target(fuzzers)

# grimvale_add_test(NAME n SOURCES ... LIBS ... KIND core|widget)
#   core:   windowless logic, GoogleTest main.
#   widget: Qt widgets on the offscreen platform, main from tests/support.
function(grimvale_add_test)
    cmake_parse_arguments(T "" "NAME;KIND" "SOURCES;LIBS" ${ARGN})
    if(GRIMVALE_FUZZ)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    if(T_KIND STREQUAL "widget")
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} grimvale_qt_test_main GTest::gtest Qt6::Test)
    else()
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
        add_dependencies(core-tests ${T_NAME})
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 30
        PROPERTIES LABELS ${T_KIND} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy"
                   TIMEOUT 120)
endfunction()

# grimvale_add_fuzzer(NAME n SOURCES ... LIBS ... CORPUS dir)
function(grimvale_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT GRIMVALE_FUZZ)
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${F_NAME})
    # .ci/run reads this list to run each target on its seed corpus.
    file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${F_NAME} ${F_CORPUS}\n")
endfunction()

# grimvale_add_e2e(NAME n SCRIPT path [LOCK resource])
# End-to-end scripts start the real binaries; `make test` runs ctest under xvfb-run.
function(grimvale_add_e2e)
    cmake_parse_arguments(E "" "NAME;SCRIPT;LOCK;TIMEOUT" "" ${ARGN})
    if(GRIMVALE_FUZZ OR GRIMVALE_SANITIZE)
        return()
    endif()
    if(NOT E_TIMEOUT)
        set(E_TIMEOUT 180)
    endif()
    add_test(NAME ${E_NAME} COMMAND bash ${E_SCRIPT} ${CMAKE_BINARY_DIR}/bin ${PROJECT_SOURCE_DIR})
    set_tests_properties(${E_NAME} PROPERTIES LABELS e2e TIMEOUT ${E_TIMEOUT} RESOURCE_LOCK display)
endfunction()
