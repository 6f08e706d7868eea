# Build policy shared by every target of the project.
option(VELLUMIN_WERROR "Treat compiler warnings as errors" OFF)
option(VELLUMIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VELLUMIN_TSAN "Build with ThreadSanitizer" OFF)
option(VELLUMIN_FUZZ "Build the libFuzzer harnesses of tests/fuzz and only what they need (clang)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_AUTOMOC ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(VELLUMIN_SANITIZE)
    # The vptr check needs the type information of classes that live in the engine modules, which
    # are loaded at run time and not linked.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()

if(VELLUMIN_TSAN)
    # GCC warns that ThreadSanitizer does not model the fences in Boost.Asio's handlers; the warning is
    # about the tool, not our code, and would stop a build with warnings as errors.
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
    add_link_options(-fsanitize=thread)
endif()

if(VELLUMIN_FUZZ)
    # Every library is instrumented for coverage without libFuzzer's main; the harness executables add
    # it (vellumin_add_fuzzer). Undefined behaviour aborts so that the fuzzer keeps the input.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr
                        -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()

function(vellumin_target_policy target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                              -Wold-style-cast -Wcast-align -Woverloaded-virtual)
    if(VELLUMIN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
                                                 QT_NO_KEYWORDS)
endfunction()

# A static library of the project, with the shared policy.
function(vellumin_add_library target)
    add_library(${target} STATIC ${ARGN})
    vellumin_target_policy(${target})
    # Linked into the modules as well as the executables.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A module that the executables load on demand, in the engines folder (VELLUMIN_ENGINE_DIR).
function(vellumin_add_module target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} MODULE ${ARG_SOURCES})
    vellumin_target_policy(${target})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VELLUMIN_ENGINE_DIR})
endfunction()

# One GoogleTest executable registered with CTest.
function(vellumin_add_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    vellumin_target_policy(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} vellumin_testsupport GTest::gtest)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1")
endfunction()
