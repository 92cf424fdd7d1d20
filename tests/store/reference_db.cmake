# Tests of the reference database, included by CMakeLists.txt of this folder (which
# builds store_tests from CA_STORE_TEST_SOURCES).
set(CA_STORE_REFERENCE_TEST_SOURCES
    reference_db_test.cpp
    reference_csv_test.cpp
    institutions_import_test.cpp
    amounts_import_test.cpp
    institution_list_writer_test.cpp
    entity_code_test.cpp
)
list(APPEND CA_STORE_TEST_SOURCES ${CA_STORE_REFERENCE_TEST_SOURCES})

# The code list test reads the spreadsheet's XML parts with libzip.
if(NOT TARGET PkgConfig::CA_LIBZIP)
    pkg_check_modules(CA_LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
endif()

# Runs once store_tests exists: it links libzip, and the shipped reference files it
# reads must be generated first.
function(ca_store_reference_tests_setup)
    target_link_libraries(store_tests PRIVATE PkgConfig::CA_LIBZIP)
    if(TARGET ca_reference_files)
        add_dependencies(store_tests ca_reference_files)
    endif()
endfunction()
cmake_language(DEFER CALL ca_store_reference_tests_setup)
