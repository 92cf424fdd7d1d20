# The reference database (ISTITUZ.DAT and Iu.dat as SQLite files), the reader and writer
# of their CSV sources, the code list spreadsheet and the entity code. Included by
# CMakeLists.txt of this folder, which builds ca_store from CA_STORE_SOURCES and links
# CA_STORE_LIBS.
if(NOT TARGET PkgConfig::CA_SQLITE3)
    pkg_check_modules(CA_SQLITE3 REQUIRED IMPORTED_TARGET GLOBAL sqlite3)
endif()
if(NOT TARGET PkgConfig::CA_XLSXWRITER)
    pkg_check_modules(CA_XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
endif()

set(CA_STORE_REFERENCE_SOURCES
    reference_schema.h
    reference_records.h
    sqlite_connection.h sqlite_connection.cpp
    sqlite_statement.h sqlite_statement.cpp
    reference_row.h reference_row.cpp
    reference_db.h reference_db.cpp
    csv_line.h csv_line.cpp
    reference_csv.h reference_csv.cpp
    reference_table_writer.h reference_table_writer.cpp
    institution_list_writer.h institution_list_writer.cpp
    institutions_import.h institutions_import.cpp
    amounts_import.h amounts_import.cpp
    institution_kind.h institution_kind.cpp
    entity_code.h entity_code.cpp
)
set(CA_STORE_REFERENCE_LIBS PkgConfig::CA_SQLITE3 PkgConfig::CA_XLSXWRITER)

list(APPEND CA_STORE_SOURCES ${CA_STORE_REFERENCE_SOURCES})
list(APPEND CA_STORE_LIBS ${CA_STORE_REFERENCE_LIBS})
