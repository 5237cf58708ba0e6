<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Captions</name>
    <message>
        <source>Encode</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>Decode</source>
        <translation>Décoder</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
</context>
<context>
    <name>CodecCommand</name>
    <message>
        <source>the message is not valid UTF-8 text</source>
        <translation>le message n&apos;est pas un texte UTF-8 valide</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Encode or decode the text file IN (- for standard input) as the text-file window&apos;s Load, Encode or Decode, and Save do, in any size.</source>
        <translation>Encoder ou décoder le fichier texte IN (- pour l&apos;entrée standard) comme le font Charger, Encoder ou Décoder, puis Enregistrer dans la fenêtre des fichiers texte, quelle que soit sa taille.</translation>
    </message>
    <message>
        <source>IN</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>With --file: write the result to OUT, replacing it only once all is written; without it, or with -, to standard output.</source>
        <translation>Avec --file&#xa0;: écrire le résultat dans OUT, remplacé seulement une fois tout écrit&#xa0;; sans cette option, ou avec -, sur la sortie standard.</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Show the program&apos;s name and version and exit.</source>
        <translation>Afficher le nom et la version du programme et quitter.</translation>
    </message>
    <message>
        <source>--file and --output need the command encode or decode.</source>
        <translation>--file et --output demandent la commande encode ou decode.</translation>
    </message>
    <message>
        <source>Unknown command: %1.</source>
        <translation>Commande inconnue&#xa0;: %1.</translation>
    </message>
    <message>
        <source>A message cannot be given together with --file.</source>
        <translation>Un message ne peut pas être donné avec --file.</translation>
    </message>
    <message>
        <source>--output needs --file.</source>
        <translation>--output demande --file.</translation>
    </message>
    <message>
        <source>Usage: murmelot [FILE...]
       murmelot encode|decode [TEXT...]
       murmelot encode|decode --file IN [--output OUT]
       murmelot --help|--version
</source>
        <translation>Usage&#xa0;: murmelot [FICHIER...]
        murmelot encode|decode [TEXTE...]
        murmelot encode|decode --file IN [--output OUT]
        murmelot --help|--version
</translation>
    </message>
    <message>
        <source>%1 %2, a message encoder and decoder. Without a command its windows open; once the intro ends, the text-file window shows the first FILE loaded.</source>
        <translation>%1 %2, pour encoder et décoder des messages. Sans commande, ses fenêtres s&apos;ouvrent&#xa0;; après l&apos;animation d&apos;ouverture, la fenêtre des fichiers texte montre le premier FICHIER chargé.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Commandes&#xa0;:</translation>
    </message>
    <message>
        <source>Encode TEXT, its words joined by spaces, or standard input without TEXT, as the main window&apos;s Encode does, and write the result to standard output. A line break in the message is CR LF, as the main window holds it, and is written as LF.</source>
        <translation>Encoder TEXTE, ses mots joints par des espaces, ou sans TEXTE l&apos;entrée standard, comme le fait Encoder dans la fenêtre principale, et écrire le résultat sur la sortie standard. Un saut de ligne dans le message est CR LF, comme la fenêtre principale le garde, et s&apos;écrit LF.</translation>
    </message>
    <message>
        <source>Decode in the same way, as the main window&apos;s Decode does.</source>
        <translation>Décoder de la même façon, comme le fait Décoder dans la fenêtre principale.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options&#xa0;:</translation>
    </message>
    <message>
        <source>Exit status: 0 on success, 1 on a failure, 2 on wrong usage.</source>
        <translation>Code de sortie&#xa0;: 0 en cas de succès, 1 en cas d&apos;échec, 2 en cas de mauvaise utilisation.</translation>
    </message>
    <message>
        <source>cannot show the windows: there is no display to show them on (DISPLAY or WAYLAND_DISPLAY is not set); the commands of murmelot --help need none</source>
        <translation>impossible d&apos;afficher les fenêtres&#xa0;: il n&apos;y a pas d&apos;écran où les afficher (DISPLAY ou WAYLAND_DISPLAY n&apos;est pas défini)&#xa0;; les commandes de murmelot --help n&apos;en ont pas besoin</translation>
    </message>
    <message>
        <source>cannot show the windows: the display could not be opened</source>
        <translation>impossible d&apos;afficher les fenêtres&#xa0;: l&apos;écran n&apos;a pas pu être ouvert</translation>
    </message>
    <message>
        <source>Try murmelot --help.</source>
        <translation>Voir murmelot --help.</translation>
    </message>
    <message>
        <source>--file needs the name of a file.</source>
        <translation>--file demande le nom d'un fichier.</translation>
    </message>
    <message>
        <source>--output needs the name of a file.</source>
        <translation>--output demande le nom d'un fichier.</translation>
    </message>
    <message>
        <source>cannot show the windows: %1</source>
        <translation>impossible d&apos;afficher les fenêtres&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>the file changed while it was read</source>
        <translation>le fichier a changé pendant sa lecture</translation>
    </message>
    <message>
        <source>the text holds a character that cannot be written to a file</source>
        <translation>le texte contient un caractère qui ne peut pas être écrit dans un fichier</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a file&apos;s name and what failed</comment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>entrée standard</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>sortie standard</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>The Murmelot(Normal Encode/Decode)</source>
        <translation>The Murmelot (encoder/décoder des messages)</translation>
    </message>
    <message>
        <source>This Is Where the New Sentence Will Be</source>
        <translation>La nouvelle phrase apparaîtra ici</translation>
    </message>
    <message>
        <source>Type the message you want to encode/decode here</source>
        <translation>Tape ici le message que tu veux encoder/décoder</translation>
    </message>
    <message>
        <source>Copy the new message from here and paste it where you want it.</source>
        <translation>Copie le nouveau message d&apos;ici pour le coller où tu veux.</translation>
    </message>
    <message>
        <source>Background picture</source>
        <translation>Image de fond</translation>
    </message>
    <message>
        <source>Message to encode or decode</source>
        <translation>Message à encoder ou à décoder</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Encode .txt Files</source>
        <translation>&amp;Encoder des fichiers .txt</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Message Log</source>
        <translation>&amp;Journal des messages</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;How to use Murmelot</source>
        <translation>&amp;Comment utiliser Murmelot</translation>
    </message>
    <message>
        <source>The Murmelot</source>
        <translation>The Murmelot</translation>
    </message>
    <message>
        <source>Murmelot in a &amp;Web Browser</source>
        <translation>Murmelot dans un &amp;navigateur web</translation>
    </message>
    <message>
        <source>The Murmelot&apos;s browser page could not be opened: either it is not installed with the program, or no web browser is set up to open it.</source>
        <translation>La page web de The Murmelot n&apos;a pas pu être ouverte : soit elle n&apos;est pas installée avec le programme, soit aucun navigateur web n&apos;est configuré pour l&apos;ouvrir.</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Encoded/Decoded Messages</source>
        <translation>Messages encodés/décodés</translation>
    </message>
    <message>
        <source>Decoded Messages</source>
        <translation>Messages décodés</translation>
    </message>
    <message>
        <source>Encoded Messages</source>
        <translation>Messages encodés</translation>
    </message>
    <message>
        <source>Back to Murmelot</source>
        <translation>Retour à Murmelot</translation>
    </message>
    <message>
        <source>Decoded messages</source>
        <translation>Messages décodés</translation>
    </message>
    <message>
        <source>Encoded messages</source>
        <translation>Messages encodés</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>Text File Murmelot</source>
        <translation>Murmelot pour fichiers texte</translation>
    </message>
    <message>
        <source>Please wait while I encode/decode your .txt file. Thank you.</source>
        <translation>Patiente un instant, j&apos;encode/décode ton fichier .txt. Merci.</translation>
    </message>
    <message>
        <source>You don&apos;t have any text to encode.</source>
        <translation>Tu n&apos;as aucun texte à encoder.</translation>
    </message>
    <message>
        <source>You don&apos;t have any text to decode.</source>
        <translation>Tu n&apos;as aucun texte à décoder.</translation>
    </message>
    <message>
        <source>Text files (*.txt)|*.txt|Word Documents (*.doc)|*.doc</source>
        <translation>Fichiers texte (*.txt)|*.txt|Documents Word (*.doc)|*.doc</translation>
    </message>
    <message>
        <source>Enter a name for the new text file.(ie. newtext.txt)</source>
        <translation>Saisis un nom pour le nouveau fichier texte (par ex. nouveautexte.txt).</translation>
    </message>
    <message>
        <source>The file %1 already exists.
Do you want to replace it?</source>
        <translation>Le fichier %1 existe déjà.
Veux-tu le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Only one file can be loaded at a time. These were not loaded:
%1</source>
        <translation>Un seul fichier peut être chargé à la fois. Ceux-ci n&apos;ont pas été chargés&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Fichier texte</translation>
    </message>
    <message>
        <source>Back to Normal Messages</source>
        <translation>Retour aux messages</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Charger</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>A name without a folder is saved in %1</source>
        <translation>Un nom sans dossier est enregistré dans %1</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>Murmelot Help</source>
        <translation>Aide de Murmelot</translation>
    </message>
    <message>
        <source>You can&apos;t edit the help text!</source>
        <translation>Tu ne peux pas modifier le texte d&apos;aide&#xa0;!</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>The Murmelot is very easy to use.  If you just want to encode and decode short sentences to use in chatrooms then you type/paste a message in the top box and then click encode or decode. Then you can copy and paste the new message.  While the Murmelot is running it will keep a message log which contains any messages you encode/decode.  The log can be opened from the view menu.  If you have a text file you want to encode you can run the text file encoder/decoder from the tools menu.  When you get there you click File, Load and pick the .txt file you want to encode. Then click encode towards the bottom of the screen. If you encode/decode a text file that you want to keep, you can save it from the file menu.  That&apos;s about all there is to the Murmelot.  New features are currently under developement.</source>
        <translation>The Murmelot est très simple à utiliser. Si tu veux juste encoder et décoder de courtes phrases pour les salons de discussion, tape ou colle un message dans la case du haut, puis clique sur Encoder ou Décoder. Tu peux ensuite copier et coller le nouveau message. Tant que Murmelot est ouvert, il tient un journal de tous les messages que tu encodes ou décodes. Tu peux ouvrir ce journal depuis le menu Affichage. Si tu veux encoder un fichier texte, lance l&apos;encodeur/décodeur de fichiers texte depuis le menu Outils. Une fois dans la fenêtre, clique sur Fichier, Charger et choisis le fichier .txt à encoder. Clique ensuite sur Encoder, en bas de la fenêtre. Si tu encodes ou décodes un fichier texte que tu veux garder, tu peux l&apos;enregistrer depuis le menu Fichier. Voilà, c&apos;est à peu près tout ce qu&apos;il faut savoir sur The Murmelot. De nouvelles fonctions sont en préparation.</translation>
    </message>
</context>
<context>
    <name>LargeTextBox</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Cop&amp;ier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>The text held characters that are not valid Unicode (unpaired surrogates). Each of them was replaced by “�”.</source>
        <translation>Le texte contenait des caractères Unicode non valides (substituts UTF-16 isolés). Chacun d&apos;eux a été remplacé par «&#xa0;�&#xa0;».</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>The file %1 could not be opened.
%2</source>
        <translation>Impossible d&apos;ouvrir le fichier %1.
%2</translation>
    </message>
    <message>
        <source>The file %1 could not be read.
%2</source>
        <translation>Impossible de lire le fichier %1.
%2</translation>
    </message>
    <message>
        <source>The file %1 could not be saved.
%2</source>
        <translation>Impossible d&apos;enregistrer le fichier %1.
%2</translation>
    </message>
    <message>
        <source>The text holds a character that cannot be written to a file.</source>
        <translation>Le texte contient un caractère qui ne peut pas être écrit dans un fichier.</translation>
    </message>
    <message>
        <source>There is not enough memory.</source>
        <translation>La mémoire est insuffisante.</translation>
    </message>
    <message>
        <source>The specified file is too large.
%1 is larger than %2, the most that can be loaded.</source>
        <translation>Le fichier indiqué est trop volumineux.
%1 dépasse %2, le maximum qui peut être chargé.</translation>
    </message>
    <message>
        <source>The specified file is too large.
There is not enough memory to load %1.</source>
        <translation>Le fichier indiqué est trop volumineux.
La mémoire est insuffisante pour charger %1.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>C&apos;est un dossier, pas un fichier.</translation>
    </message>
    <message>
        <source>It is a named pipe (FIFO), not a regular file.</source>
        <translation>C&apos;est un tube nommé (FIFO), pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>It is a socket, not a regular file.</source>
        <translation>C&apos;est une socket, pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>It is a character device, not a regular file.</source>
        <translation>C&apos;est un périphérique en mode caractère, pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>It is a block device, not a regular file.</source>
        <translation>C&apos;est un périphérique en mode bloc, pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Ce n&apos;est pas un fichier ordinaire.</translation>
    </message>
</context>
<context>
    <name>WebExtension</name>
    <message>
        <source>Encodes into and decodes out of any web chat; the page never sees the plain text. It hides from a casual look: not encryption.</source>
        <translation>Encode et décode dans tout chat web ; la page ne voit jamais le texte clair. Cache d'un regard distrait : pas un chiffrement.</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>Decode with The Murmelot</source>
        <translation>Décoder avec The Murmelot</translation>
    </message>
    <message>
        <source>Encode with The Murmelot…</source>
        <translation>Encoder avec The Murmelot…</translation>
    </message>
    <message>
        <source>The chat did not take the text, so it is on the clipboard: paste it with Ctrl+V.</source>
        <translation>Le chat n'a pas pris le texte, il est donc dans le presse-papiers : collez-le avec Ctrl+V.</translation>
    </message>
    <message>
        <source>The chat did not take the text, and the browser did not let the extension use the clipboard: copy the result and paste it.</source>
        <translation>Le chat n'a pas pris le texte, et le navigateur n'a pas permis à l'extension d'utiliser le presse-papiers : copiez le résultat et collez-le.</translation>
    </message>
    <message>
        <source>The Murmelot cannot read or write in this tab; type the message here and copy the result.</source>
        <translation>The Murmelot ne peut ni lire ni écrire dans cet onglet ; tapez le message ici et copiez le résultat.</translation>
    </message>
    <message>
        <source>What you type here stays in this window: only the encoded text goes into the page.</source>
        <translation>Ce que vous tapez ici reste dans cette fenêtre : seul le texte encodé va dans la page.</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>The result is on the clipboard.</source>
        <translation>Le résultat est dans le presse-papiers.</translation>
    </message>
    <message>
        <source>The browser did not let the page use the clipboard: select the result and copy it.</source>
        <translation>Le navigateur n&apos;a pas permis à la page d&apos;utiliser le presse-papiers : sélectionne le résultat et copie-le.</translation>
    </message>
    <message>
        <source>Message log</source>
        <translation>Journal des messages</translation>
    </message>
    <message>
        <source>Text files</source>
        <translation>Fichiers texte</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Fichier texte</translation>
    </message>
    <message>
        <source>Encode file</source>
        <translation>Encoder le fichier</translation>
    </message>
    <message>
        <source>Decode file</source>
        <translation>Décoder le fichier</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Choose a text file first.</source>
        <translation>Choisis d&apos;abord un fichier texte.</translation>
    </message>
    <message>
        <source>Working on %1…</source>
        <translation>Traitement de %1…</translation>
    </message>
    <message>
        <source>%1 is ready: press Download to save it.</source>
        <translation>%1 est prêt : appuie sur Télécharger pour l&apos;enregistrer.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Type or paste a message into the Message box and press Encode or Decode. Then copy the new message from the Result box with Copy and paste it where you want it.</source>
        <translation>Tape ou colle un message dans la zone Message et appuie sur Encoder ou Décoder. Copie ensuite le nouveau message de la zone Résultat avec Copier et colle-le où tu veux.</translation>
    </message>
    <message>
        <source>The message log keeps every message you encode or decode until you close or reload the page. Nothing you type is sent anywhere or stored: the page works without a network.</source>
        <translation>Le journal des messages garde chaque message que tu encodes ou décodes jusqu&apos;à ce que tu fermes ou recharges la page. Rien de ce que tu tapes n&apos;est envoyé nulle part ni enregistré : la page fonctionne sans réseau.</translation>
    </message>
    <message>
        <source>To encode or decode a whole text file, choose it under Text file and press Encode file or Decode file, then save the result with Download. It is the same file the desktop program&apos;s text-file window saves.</source>
        <translation>Pour encoder ou décoder tout un fichier texte, choisis-le sous Fichier texte et appuie sur Encoder le fichier ou Décoder le fichier, puis enregistre le résultat avec Télécharger. C&apos;est le même fichier que celui qu&apos;enregistre la fenêtre des fichiers texte du programme de bureau.</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>The browser did not let the page share the result: copy it instead.</source>
        <translation>Le navigateur n&apos;a pas permis à la page de partager le résultat : copie-le plutôt.</translation>
    </message>
    <message>
        <source>A new version of The Murmelot is ready: reload the page to use it.</source>
        <translation>Une nouvelle version de The Murmelot est prête : recharge la page pour l&apos;utiliser.</translation>
    </message>
    <message>
        <source>The Murmelot hides a message from a casual look; it is not encryption: anyone with a copy of the program, or a little patience, reads it.</source>
        <translation>The Murmelot cache un message à un regard distrait ; ce n'est pas du chiffrement : quiconque a une copie du programme, ou un peu de patience, le lit.</translation>
    </message>
</context>
</TS>
