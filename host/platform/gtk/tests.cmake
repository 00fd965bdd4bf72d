# Tests of the GTK/WebKitGTK window (included by host/CMakeLists.txt).

# Pure rules of the window: no display needed.
add_executable(ostrel_window_rules_tests platform/gtk/tests/window_rules_test.cpp)
target_link_libraries(ostrel_window_rules_tests PRIVATE ostrel_platform GTest::gtest_main)
gtest_discover_tests(ostrel_window_rules_tests DISCOVERY_TIMEOUT 30)

# The real window under Xvfb, driven through the smoke-test hook (and xdotool
# plus close_window for the message boxes).
find_program(OSTREL_XVFB_RUN xvfb-run REQUIRED)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(ostrel_close_window platform/gtk/tests/close_window.cpp)
target_link_libraries(ostrel_close_window PRIVATE PkgConfig::X11)
set(OSTREL_WINDOW_TEST "${CMAKE_CURRENT_SOURCE_DIR}/platform/gtk/tests/window_test.sh")
foreach(window_case smoke persistence bridge downloads navigation links crash camera dialogs reception_photo label_print automation)
  add_test(NAME window.${window_case}
           COMMAND "${OSTREL_XVFB_RUN}" -a -s "-screen 0 1920x1080x24"
                   bash "${OSTREL_WINDOW_TEST}" ${window_case} $<TARGET_FILE:ostrel> $<TARGET_FILE:ostrel_close_window>)
  set_tests_properties(window.${window_case} PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE)
endforeach()

# For bench/window_startup.sh only: a bare WebKitGTK window on a private scheme.
add_executable(ostrel_bare_window EXCLUDE_FROM_ALL platform/gtk/bench/bare_window.cpp platform/gtk/process_clock.cpp)
target_include_directories(ostrel_bare_window PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(ostrel_bare_window PRIVATE PkgConfig::WEBKIT)
