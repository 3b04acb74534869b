#pragma once

#include <QString>

// The maker's web site. Every address the program opens or fetches is built
// here from the one root that the build is configured with.

/// Returns the site's root address followed by `path` ("/page.aspx"); an empty path gives the root. Never fails.
QString SiteAddress(const QString &path = QString());

/// Returns the site's host name, for example "www.kestrani.example". Never fails.
QString SiteHost();

/// Opens the page `path` of the site in the user's browser; nothing is reported if it does not open.
void OpenSitePage(const QString &path);

/// Opens the help page in the user's browser; false when no browser took it.
bool OpenHelpPage();
