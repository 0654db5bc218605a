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
    target_compile_definitions(${T_NAME} PRIVATE GRIMVALE_TESTDATA="${GRIMVALE_TESTDATA}"
                                                GRIMVALE_TEST_SOURCES="${CMAKE_CURRENT_SOURCE_DIR}")
    if(T_KIND STREQUAL "widget")
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} grimvale_qt_test_main GTest::gtest Qt6::Test)
    else()
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
        add_dependencies(core-tests ${T_NAME})
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES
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

# grimvale_test_folder(PREFIX p CORE_LIBS ... WIDGET_LIBS ...)
# One program's test folder by its layout: core/*_test.cpp (windowless, one executable),
# widget/*_test.cpp (offscreen, one executable), fuzz/*_fuzz.cpp (one libFuzzer target
# each, seeded from fuzz/corpus/<name>/) and e2e/*.sh (the real binary under Xvfb).
# The executables are named p_core_tests and p_widget_tests.
function(grimvale_test_folder)
    cmake_parse_arguments(F "" "PREFIX" "CORE_LIBS;WIDGET_LIBS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB core_sources CONFIGURE_DEPENDS ${dir}/core/*_test.cpp)
    if(core_sources)
        grimvale_add_test(NAME ${F_PREFIX}_core_tests KIND core SOURCES ${core_sources} LIBS ${F_CORE_LIBS})
    endif()
    file(GLOB widget_sources CONFIGURE_DEPENDS ${dir}/widget/*_test.cpp)
    if(widget_sources AND NOT GRIMVALE_FUZZ)
        grimvale_add_test(NAME ${F_PREFIX}_widget_tests KIND widget SOURCES ${widget_sources} LIBS ${F_WIDGET_LIBS})
    endif()
    file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/fuzz/*_fuzz.cpp)
    foreach(source ${fuzzers})
        get_filename_component(name ${source} NAME_WE)
        grimvale_add_fuzzer(NAME ${F_PREFIX}_${name} SOURCES ${source} LIBS ${F_CORE_LIBS}
                            CORPUS ${dir}/fuzz/corpus/${name})
    endforeach()
    file(GLOB scripts CONFIGURE_DEPENDS ${dir}/e2e/*.sh)
    foreach(script ${scripts})
        get_filename_component(name ${script} NAME_WE)
        grimvale_add_e2e(NAME ${F_PREFIX}_e2e_${name} SCRIPT ${script})
    endforeach()
endfunction()
