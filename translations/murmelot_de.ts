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
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
</context>
<context>
    <name>CodecCommand</name>
    <message>
        <source>the message is not valid UTF-8 text</source>
        <translation>die Nachricht ist kein gültiger UTF-8-Text</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Encode or decode the text file IN (- for standard input) as the text-file window&apos;s Load, Encode or Decode, and Save do, in any size.</source>
        <translation>Die Textdatei IN (- für die Standardeingabe) kodieren oder dekodieren, wie es Laden, Kodieren oder Dekodieren und Speichern im Fenster für Textdateien tun, in jeder Größe.</translation>
    </message>
    <message>
        <source>IN</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>With --file: write the result to OUT, replacing it only once all is written; without it, or with -, to standard output.</source>
        <translation>Mit --file: das Ergebnis nach OUT schreiben, das erst ersetzt wird, wenn alles geschrieben ist; ohne diese Option oder mit - auf die Standardausgabe.</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the program&apos;s name and version and exit.</source>
        <translation>Name und Version des Programms zeigen und beenden.</translation>
    </message>
    <message>
        <source>--file and --output need the command encode or decode.</source>
        <translation>--file und --output verlangen den Befehl encode oder decode.</translation>
    </message>
    <message>
        <source>Unknown command: %1.</source>
        <translation>Unbekannter Befehl: %1.</translation>
    </message>
    <message>
        <source>A message cannot be given together with --file.</source>
        <translation>Zusammen mit --file kann keine Nachricht angegeben werden.</translation>
    </message>
    <message>
        <source>--output needs --file.</source>
        <translation>--output verlangt --file.</translation>
    </message>
    <message>
        <source>Usage: murmelot [FILE...]
       murmelot encode|decode [TEXT...]
       murmelot encode|decode --file IN [--output OUT]
       murmelot --help|--version
</source>
        <translation>Aufruf: murmelot [DATEI...]
        murmelot encode|decode [TEXT...]
        murmelot encode|decode --file IN [--output OUT]
        murmelot --help|--version
</translation>
    </message>
    <message>
        <source>%1 %2, a message encoder and decoder. Without a command its windows open; once the intro ends, the text-file window shows the first FILE loaded.</source>
        <translation>%1 %2, kodiert und dekodiert Nachrichten. Ohne Befehl öffnen sich seine Fenster; nach dem Vorspann zeigt das Fenster für Textdateien die erste DATEI geladen.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Befehle:</translation>
    </message>
    <message>
        <source>Encode TEXT, its words joined by spaces, or standard input without TEXT, as the main window&apos;s Encode does, and write the result to standard output. A line break in the message is CR LF, as the main window holds it, and is written as LF.</source>
        <translation>TEXT, dessen Wörter mit Leerzeichen verbunden werden, oder ohne TEXT die Standardeingabe kodieren, wie es Kodieren im Hauptfenster tut, und das Ergebnis auf die Standardausgabe schreiben. Ein Zeilenumbruch in der Nachricht ist CR LF, wie ihn das Hauptfenster hält, und wird als LF geschrieben.</translation>
    </message>
    <message>
        <source>Decode in the same way, as the main window&apos;s Decode does.</source>
        <translation>Ebenso dekodieren, wie es Dekodieren im Hauptfenster tut.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Exit status: 0 on success, 1 on a failure, 2 on wrong usage.</source>
        <translation>Rückgabewert: 0 bei Erfolg, 1 bei einem Fehler, 2 bei falschem Aufruf.</translation>
    </message>
    <message>
        <source>cannot show the windows: there is no display to show them on (DISPLAY or WAYLAND_DISPLAY is not set); the commands of murmelot --help need none</source>
        <translation>die Fenster können nicht gezeigt werden: es gibt keinen Bildschirm dafür (DISPLAY oder WAYLAND_DISPLAY ist nicht gesetzt); die Befehle von murmelot --help brauchen keinen</translation>
    </message>
    <message>
        <source>cannot show the windows: the display could not be opened</source>
        <translation>die Fenster können nicht gezeigt werden: der Bildschirm ließ sich nicht öffnen</translation>
    </message>
    <message>
        <source>Try murmelot --help.</source>
        <translation>Siehe murmelot --help.</translation>
    </message>
    <message>
        <source>--file needs the name of a file.</source>
        <translation>--file verlangt den Namen einer Datei.</translation>
    </message>
    <message>
        <source>--output needs the name of a file.</source>
        <translation>--output verlangt den Namen einer Datei.</translation>
    </message>
    <message>
        <source>cannot show the windows: %1</source>
        <translation>die Fenster können nicht gezeigt werden: %1</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>the file changed while it was read</source>
        <translation>die Datei hat sich beim Lesen geändert</translation>
    </message>
    <message>
        <source>the text holds a character that cannot be written to a file</source>
        <translation>der Text enthält ein Zeichen, das sich nicht in eine Datei schreiben lässt</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a file&apos;s name and what failed</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>Standardausgabe</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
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
        <source>Background picture</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>Message to encode or decode</source>
        <translation>Nachricht zum Kodieren oder Dekodieren</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Encode .txt Files</source>
        <translation>.txt-Dateien &amp;kodieren</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Message Log</source>
        <translation>&amp;Nachrichtenprotokoll</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;How to use Murmelot</source>
        <translation>&amp;So benutzt du Murmelot</translation>
    </message>
    <message>
        <source>The Murmelot</source>
        <translation>The Murmelot</translation>
    </message>
    <message>
        <source>Murmelot in a &amp;Web Browser</source>
        <translation>Murmelot im &amp;Webbrowser</translation>
    </message>
    <message>
        <source>The Murmelot&apos;s browser page could not be opened: either it is not installed with the program, or no web browser is set up to open it.</source>
        <translation>Die Browserseite von The Murmelot ließ sich nicht öffnen: Entweder ist sie nicht mit dem Programm installiert, oder es ist kein Webbrowser eingerichtet, der sie öffnet.</translation>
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
    <message>
        <source>Decoded messages</source>
        <translation>Dekodierte Nachrichten</translation>
    </message>
    <message>
        <source>Encoded messages</source>
        <translation>Kodierte Nachrichten</translation>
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
    <message>
        <source>Only one file can be loaded at a time. These were not loaded:
%1</source>
        <translation>Es kann nur eine Datei auf einmal geladen werden. Diese wurden nicht geladen:
%1</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <source>Back to Normal Messages</source>
        <translation>Zurück zu den Nachrichten</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>A name without a folder is saved in %1</source>
        <translation>Ein Name ohne Ordner wird in %1 gespeichert</translation>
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
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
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
    <name>LargeTextBox</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>The text held characters that are not valid Unicode (unpaired surrogates). Each of them was replaced by “�”.</source>
        <translation>Der Text enthielt Zeichen, die kein gültiges Unicode sind (ungepaarte Surrogate). Jedes davon wurde durch „�“ ersetzt.</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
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
    <message>
        <source>The specified file is too large.
%1 is larger than %2, the most that can be loaded.</source>
        <translation>Die angegebene Datei ist zu groß.
%1 ist größer als %2, das Höchstmaß, das geladen werden kann.</translation>
    </message>
    <message>
        <source>The specified file is too large.
There is not enough memory to load %1.</source>
        <translation>Die angegebene Datei ist zu groß.
Es ist nicht genug Arbeitsspeicher frei, um %1 zu laden.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is a named pipe (FIFO), not a regular file.</source>
        <translation>Es ist eine benannte Pipe (FIFO), keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>It is a socket, not a regular file.</source>
        <translation>Es ist ein Socket, keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>It is a character device, not a regular file.</source>
        <translation>Es ist ein zeichenorientiertes Gerät, keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>It is a block device, not a regular file.</source>
        <translation>Es ist ein blockorientiertes Gerät, keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Es ist keine gewöhnliche Datei.</translation>
    </message>
</context>
<context>
    <name>WebExtension</name>
    <message>
        <source>Encodes into and decodes out of any web chat; the page never sees the plain text. It hides from a casual look: not encryption.</source>
        <translation>Kodiert und dekodiert in jedem Web-Chat; die Seite sieht nie den Klartext. Verbirgt vor flüchtigen Blicken: keine Verschlüsselung.</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Decode with The Murmelot</source>
        <translation>Mit The Murmelot dekodieren</translation>
    </message>
    <message>
        <source>Encode with The Murmelot…</source>
        <translation>Mit The Murmelot kodieren …</translation>
    </message>
    <message>
        <source>The chat did not take the text, so it is on the clipboard: paste it with Ctrl+V.</source>
        <translation>Der Chat hat den Text nicht angenommen, darum ist er in der Zwischenablage: Füge ihn mit Strg+V ein.</translation>
    </message>
    <message>
        <source>The chat did not take the text, and the browser did not let the extension use the clipboard: copy the result and paste it.</source>
        <translation>Der Chat hat den Text nicht angenommen, und der Browser hat der Erweiterung die Zwischenablage nicht erlaubt: Kopiere das Ergebnis und füge es ein.</translation>
    </message>
    <message>
        <source>The Murmelot cannot read or write in this tab; type the message here and copy the result.</source>
        <translation>The Murmelot kann in diesem Tab weder lesen noch schreiben; tippe die Nachricht hier und kopiere das Ergebnis.</translation>
    </message>
    <message>
        <source>What you type here stays in this window: only the encoded text goes into the page.</source>
        <translation>Was du hier tippst, bleibt in diesem Fenster: Nur der kodierte Text kommt in die Seite.</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>The result is on the clipboard.</source>
        <translation>Das Ergebnis ist in der Zwischenablage.</translation>
    </message>
    <message>
        <source>The browser did not let the page use the clipboard: select the result and copy it.</source>
        <translation>Der Browser hat der Seite die Zwischenablage nicht erlaubt: Markiere das Ergebnis und kopiere es.</translation>
    </message>
    <message>
        <source>Message log</source>
        <translation>Nachrichtenprotokoll</translation>
    </message>
    <message>
        <source>Text files</source>
        <translation>Textdateien</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <source>Encode file</source>
        <translation>Datei kodieren</translation>
    </message>
    <message>
        <source>Decode file</source>
        <translation>Datei dekodieren</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Choose a text file first.</source>
        <translation>Wähle zuerst eine Textdatei.</translation>
    </message>
    <message>
        <source>Working on %1…</source>
        <translation>%1 wird bearbeitet …</translation>
    </message>
    <message>
        <source>%1 is ready: press Download to save it.</source>
        <translation>%1 ist fertig: Drücke Herunterladen, um sie zu speichern.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Type or paste a message into the Message box and press Encode or Decode. Then copy the new message from the Result box with Copy and paste it where you want it.</source>
        <translation>Tippe oder füge eine Nachricht in das Feld Nachricht ein und drücke Kodieren oder Dekodieren. Dann kopiere die neue Nachricht mit Kopieren aus dem Feld Ergebnis und füge sie ein, wo du sie haben willst.</translation>
    </message>
    <message>
        <source>The message log keeps every message you encode or decode until you close or reload the page. Nothing you type is sent anywhere or stored: the page works without a network.</source>
        <translation>Das Nachrichtenprotokoll behält jede Nachricht, die du kodierst oder dekodierst, bis du die Seite schließt oder neu lädst. Nichts, was du tippst, wird irgendwohin gesendet oder gespeichert: Die Seite arbeitet ohne Netzwerk.</translation>
    </message>
    <message>
        <source>To encode or decode a whole text file, choose it under Text file and press Encode file or Decode file, then save the result with Download. It is the same file the desktop program&apos;s text-file window saves.</source>
        <translation>Um eine ganze Textdatei zu kodieren oder zu dekodieren, wähle sie unter Textdatei und drücke Datei kodieren oder Datei dekodieren; dann speichere das Ergebnis mit Herunterladen. Es ist dieselbe Datei, die das Fenster für Textdateien des Desktop-Programms speichert.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>The browser did not let the page share the result: copy it instead.</source>
        <translation>Der Browser hat der Seite das Teilen nicht erlaubt: Kopiere das Ergebnis stattdessen.</translation>
    </message>
    <message>
        <source>A new version of The Murmelot is ready: reload the page to use it.</source>
        <translation>Eine neue Version von The Murmelot ist bereit: Lade die Seite neu, um sie zu verwenden.</translation>
    </message>
    <message>
        <source>The Murmelot hides a message from a casual look; it is not encryption: anyone with a copy of the program, or a little patience, reads it.</source>
        <translation>The Murmelot verbirgt eine Nachricht vor einem flüchtigen Blick; es ist keine Verschlüsselung: Wer eine Kopie des Programms oder ein wenig Geduld hat, liest sie.</translation>
    </message>
</context>
</TS>
