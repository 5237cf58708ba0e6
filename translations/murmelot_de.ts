<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Captions</name>
    <message>
        <source>Encode</source>
        <translation>Kodieren</translation>
    </message>
    <message>
        <source>Decode</source>
        <translation>Dekodieren</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>The Murmelot(Normal Encode/Decode)</source>
        <translation>The Murmelot (Nachrichten kodieren/dekodieren)</translation>
    </message>
    <message>
        <source>This Is Where the New Sentence Will Be</source>
        <translation>Hier erscheint der neue Satz</translation>
    </message>
    <message>
        <source>Type the message you want to encode/decode here</source>
        <translation>Gib hier die Nachricht ein, die du kodieren/dekodieren willst</translation>
    </message>
    <message>
        <source>Copy the new message from here and paste it where you want it.</source>
        <translation>Kopiere die neue Nachricht von hier und füge sie ein, wo du willst.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Encode .txt Files</source>
        <translation>.txt-Dateien kodieren</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Message Log</source>
        <translation>Nachrichtenprotokoll</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>How to use Murmelot</source>
        <translation>So benutzt du Murmelot</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Encoded/Decoded Messages</source>
        <translation>Kodierte/dekodierte Nachrichten</translation>
    </message>
    <message>
        <source>Decoded Messages</source>
        <translation>Dekodierte Nachrichten</translation>
    </message>
    <message>
        <source>Encoded Messages</source>
        <translation>Kodierte Nachrichten</translation>
    </message>
    <message>
        <source>Back to Murmelot</source>
        <translation>Zurück zu Murmelot</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>Text File Murmelot</source>
        <translation>Murmelot für Textdateien</translation>
    </message>
    <message>
        <source>Please wait while I encode/decode your .txt file. Thank you.</source>
        <translation>Bitte warte, während ich deine .txt-Datei kodiere/dekodiere. Danke.</translation>
    </message>
    <message>
        <source>Back to Normal
Messages</source>
        <translation>Zurück zu den
Nachrichten</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>You don&apos;t have any text to encode.</source>
        <translation>Du hast keinen Text zum Kodieren.</translation>
    </message>
    <message>
        <source>You don&apos;t have any text to decode.</source>
        <translation>Du hast keinen Text zum Dekodieren.</translation>
    </message>
    <message>
        <source>Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc</source>
        <translation>Textdateien (*.txt)|*.txt|Word-Dokumente (*.doc)|*.doc</translation>
    </message>
    <message>
        <source>Enter a name for the new text file.(ie. newtext.txt)</source>
        <translation>Gib einen Namen für die neue Textdatei ein (z.&#xa0;B. neuertext.txt).</translation>
    </message>
    <message>
        <source>The file %1 already exists.
Do you want to replace it?</source>
        <translation>Die Datei %1 existiert bereits.
Möchtest du sie ersetzen?</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>Murmelot Help</source>
        <translation>Murmelot-Hilfe</translation>
    </message>
    <message>
        <source>You can&apos;t edit the help text!</source>
        <translation>Den Hilfetext kannst du nicht ändern!</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>The Murmelot is very easy to use.  If you just want to encode and decode short sentences to use in chatrooms then you type/paste a message in the top box and then click encode or decode. Then you can copy and paste the new message.  While the Murmelot is running it will keep a message log which contains any messages you encode/decode.  The log can be opened from the view menu.  If you have a text file you want to encode you can run the text file encoder/decoder from the tools menu.  When you get there you click File, Load and pick the .txt file you want to encode. Then click encode towards the bottom of the screen. If you encode/decode a text file that you want to keep, you can save it from the file menu.  That&apos;s about all there is to the Murmelot.  New features are currently under developement.</source>
        <translation>The Murmelot ist ganz einfach zu bedienen. Wenn du nur kurze Sätze für Chatrooms kodieren und dekodieren willst, tippst du eine Nachricht in das obere Feld (oder fügst sie dort ein) und klickst dann auf Kodieren oder Dekodieren. Danach kannst du die neue Nachricht kopieren und einfügen. Solange Murmelot läuft, führt es ein Nachrichtenprotokoll mit allen Nachrichten, die du kodierst oder dekodierst. Das Protokoll öffnest du über das Menü Ansicht. Wenn du eine Textdatei kodieren willst, startest du den Textdatei-Kodierer über das Menü Extras. Dort klickst du auf Datei, Laden und wählst die .txt-Datei aus, die du kodieren willst. Dann klickst du unten im Fenster auf Kodieren. Wenn du eine kodierte oder dekodierte Textdatei behalten willst, kannst du sie über das Menü Datei speichern. Das ist eigentlich schon alles, was es zu The Murmelot zu wissen gibt. Neue Funktionen sind gerade in Arbeit.</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>The specified file is too large.</source>
        <translation>Die angegebene Datei ist zu groß.</translation>
    </message>
    <message>
        <source>The file %1 could not be opened.
%2</source>
        <translation>Die Datei %1 konnte nicht geöffnet werden.
%2</translation>
    </message>
    <message>
        <source>The file %1 could not be read.
%2</source>
        <translation>Die Datei %1 konnte nicht gelesen werden.
%2</translation>
    </message>
    <message>
        <source>The file %1 could not be saved.
%2</source>
        <translation>Die Datei %1 konnte nicht gespeichert werden.
%2</translation>
    </message>
    <message>
        <source>The text holds a character that cannot be written to a file.</source>
        <translation>Der Text enthält ein Zeichen, das sich nicht in eine Datei schreiben lässt.</translation>
    </message>
    <message>
        <source>There is not enough memory.</source>
        <translation>Es ist nicht genug Arbeitsspeicher frei.</translation>
    </message>
</context>
</TS>
