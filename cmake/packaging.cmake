# A Debian package of what `cmake --install` installs: `cpack -G DEB` in the build folder (or
# the `package` target) writes quillon_<version>_<arch>.deb, which `apt install ./quillon_*.deb`
# installs with its dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "Brackwell Software")
set(CPACK_PACKAGE_CONTACT "Brackwell Software <support@brackwell.co.uk>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "records of a small practice: clients, documents and accounts")
# Lines of the long description as Debian wants them: under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quillon keeps the records of a practice that works with clients - a"
    "consultant, a therapist, a solicitor, an accountant: each client's details,"
    "letters written in its own editor with the client's details merged in,"
    "attached files, notes, contacts and an account of invoices, payments,"
    "credits and debits. It has an organiser, prints statements, invoices and"
    "reports, and searches everything at once. Its records are kept in one"
    "SQLite file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.brackwell.co.uk)
# The libraries the executables link are found by dpkg-shlibdeps (package dpkg-dev); what it
# cannot see is what Qt and the program open at run time: the SQLite driver, the window-system
# plugins, the fonts the printouts are measured in (Arial and Times New Roman are met by their
# metric-compatible Liberation fonts), the icons of toolbar commands, the spelling
# dictionaries and the root certificates of the update check.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, qt6-qpa-plugins, fonts-liberation2 | fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-crosextra-carlito, fonts-crosextra-caladea, adwaita-icon-theme, \
hunspell-en-gb | hunspell-en-us | hunspell-dictionary, xdg-utils, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer-nogui")

include(CPack)
