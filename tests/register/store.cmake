# The register's storage in SQLite.
norvalo_add_qtest(NAME tst_register_store_schema SOURCES tst_register_store_schema.cpp
                  LIBS norvalo_register_store)
norvalo_add_qtest(NAME tst_register_store_changes SOURCES tst_register_store_changes.cpp
                  LIBS norvalo_register_store)
norvalo_add_qtest(NAME tst_register_store_files SOURCES tst_register_store_files.cpp
                  LIBS norvalo_register_store)

# Writes assets into a register until it is told to stop or killed; the process
# tests start it.
add_executable(register_store_writer register_store_writer.cpp)
target_include_directories(register_store_writer PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(register_store_writer PRIVATE norvalo_register_store)
set_target_properties(register_store_writer PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                       ${CMAKE_BINARY_DIR}/tests)
norvalo_target_options(register_store_writer)
norvalo_add_qtest(NAME tst_register_store_processes SOURCES tst_register_store_processes.cpp
                  LIBS norvalo_register_store COST 20)
target_compile_definitions(tst_register_store_processes PRIVATE
    WRITER_PATH="$<TARGET_FILE:register_store_writer>")
add_dependencies(tst_register_store_processes register_store_writer)
