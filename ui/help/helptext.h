#pragma once

#include <QCoreApplication>
#include <QString>

// The text of the help window, one line. Its blanks and spelling are the program's own and
// stay exactly as they are.
inline QString helpText()
{
    return QCoreApplication::translate(
        "HelpText",
        "The Murmelot is very easy to use.  "
        "If you just want to encode and decode short sentences to use in chatrooms then you type/paste a message in "
        "the top box and then click encode or decode. "
        "Then you can copy and paste the new message.  "
        "While the Murmelot is running it will keep a message log which contains any messages you encode/decode.  "
        "The log can be opened from the view menu.  "
        "If you have a text file you want to encode you can run the text file encoder/decoder from the tools menu.  "
        "When you get there you click File, Load and pick the .txt file you want to encode. "
        "Then click encode towards the bottom of the screen. "
        "If you encode/decode a text file that you want to keep, you can save it from the file menu.  "
        "That's about all there is to the Murmelot.  "
        "New features are currently under developement.");
}
