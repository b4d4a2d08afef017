/*
 * Builds the manual page as one string of roff source. Roff appends the sections in page order:
 * fixed prose first, then one entry per row of AppOptions::Flags, then the closing sections on
 * files, environment and exit status. Text from outside the literals goes through Escape, except
 * `date`, which is inserted as given.
 */
#include "app/ManualPage.h"

#include "app/AppOptions.h"

std::string ManualPage::Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A lone backslash would start a roff escape, so it becomes \e. A bare minus may be set as
        // a hyphen, which does not work as an option when copied into a shell.
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // Roff reads a line that begins with a dot or a quote as a request; the zero-width \& in front
    // prevents that, so ".oxs file" becomes "\&.oxs file". Only the start of the text is looked
    // at, so pass one line at a time.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

std::string ManualPage::Roff(const std::string& version, const std::string& date) {
    std::string page;
    page += ".TH STITCHBOOK 6 \"" + date + "\" \"Stitchbook " + Escape(version) + "\" \"Games\"\n";
    page += ".SH NAME\nstitchbook \\- cross\\-stitch colour\\-by\\-number game\n";
    page += ".SH SYNOPSIS\n.B stitchbook\n[\\fIoptions\\fR]\n";
    // These literals are already roff and do not pass through Escape, so minus signs and
    // backslashes are escaped by hand.
    page +=
        ".SH DESCRIPTION\n"
        "Small pixel\\-art pictures become boards of stitch cells, each labelled with the letter "
        "of its colour. Pick a colour in the bar at the bottom and tap or drag over its cells; "
        "the hand (or the right mouse button) pans, the wheel or a pinch zooms. A first start "
        "opens a short tutorial; later starts open the menu of the collection last played.\n"
        ".PP\n"
        "Keys: the letter of a colour picks it, \\fB1\\fR and \\fB2\\fR pick the needle and the "
        "hand, \\fB+\\fR and \\fB\\-\\fR zoom, the arrow keys move a cell cursor that Space "
        "stitches under, Tab glides to the nearest cell still to stitch, Ctrl+Z and Ctrl+Y undo "
        "and redo, and Escape goes back.\n"
        ".PP\n"
        "Without options the game opens its window. Some options do picture work instead and "
        "quit: making a picture of the \"My pictures\" collection from a photo, or exporting a "
        "picture's stitched look or its printable chart.\n";
    page += ".SH OPTIONS\n";
    // For --size the entry is .TP, then \fB\-\-size\fR \fIWxH\fR, then the help text. .TP takes
    // the line after it as the tag, so name, argument and alias must stay on one line.
    for (const AppFlag& flag : AppOptions::Flags()) {
        page += ".TP\n\\fB" + Escape(flag.name) + "\\fR";
        if (*flag.argument) {
            page += " \\fI" + Escape(flag.argument) + "\\fR";
        }
        if (flag.alias) {
            page += ", \\fB" + Escape(flag.alias) + "\\fR";
        }
        page += "\n" + Escape(flag.help) + "\n";
    }
    page +=
        ".SH FILES\n"
        ".TP\n\\fI$XDG_DATA_HOME/stitchbook/\\fR, else \\fI~/.local/share/stitchbook/\\fR\n"
        "The save files (\\fBsave.dat\\fR and one \\fBsave_collection_\\fR\\fIN\\fR\\fB.dat\\fR "
        "per collection), the player's own pictures (\\fBmy\\-pictures/\\fR) and exports "
        "(\\fBexports/\\fR). Files are replaced atomically; \\fBsavetool\\fR prints a save file "
        "as JSON and writes one from JSON.\n"
        ".TP\n\\fI../share/stitchbook/\\fR from the program's own folder\n"
        "The game's pictures, sounds and texts as installed; \\fB\\-\\-assets\\fR names "
        "another folder.\n";
    page +=
        ".SH ENVIRONMENT\n"
        ".TP\n\\fBXDG_DATA_HOME\\fR, \\fBHOME\\fR\n"
        "Where the data folder is, unless \\fB\\-\\-data\\-dir\\fR names one.\n"
        ".TP\n\\fBSDL_VIDEODRIVER\\fR, \\fBSDL_AUDIODRIVER\\fR\n"
        "\\fBoffscreen\\fR and \\fBdummy\\fR run the game without a display or a sound device "
        "(for \\fB\\-\\-script\\fR and \\fB\\-\\-screenshot\\fR).\n";
    page +=
        ".SH EXIT STATUS\n0 when the game or the command ran, 1 when it failed, 2 on bad "
        "usage.\n";
    page += ".SH SEE ALSO\n.BR savetool (1)\n";
    return page;
}
