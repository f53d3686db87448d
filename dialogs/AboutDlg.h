// dialogs/AboutDlg.h - the about box: the product's name, version and date.
#pragma once

// Runs the modal about dialog 32529; returns when the user has closed it.
void AboutDlg();
