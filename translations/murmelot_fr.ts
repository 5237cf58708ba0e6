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
        <source>File</source>
        <translation>Fichier</translation>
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
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Encode .txt Files</source>
        <translation>Encoder des fichiers .txt</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Message Log</source>
        <translation>Journal des messages</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>How to use Murmelot</source>
        <translation>Comment utiliser Murmelot</translation>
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
        <source>Back to Normal
Messages</source>
        <translation>Retour aux
messages</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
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
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>The Murmelot is very easy to use.  If you just want to encode and decode short sentences to use in chatrooms then you type/paste a message in the top box and then click encode or decode. Then you can copy and paste the new message.  While the Murmelot is running it will keep a message log which contains any messages you encode/decode.  The log can be opened from the view menu.  If you have a text file you want to encode you can run the text file encoder/decoder from the tools menu.  When you get there you click File, Load and pick the .txt file you want to encode. Then click encode towards the bottom of the screen. If you encode/decode a text file that you want to keep, you can save it from the file menu.  That&apos;s about all there is to the Murmelot.  New features are currently under developement.</source>
        <translation>The Murmelot est très simple à utiliser. Si tu veux juste encoder et décoder de courtes phrases pour les salons de discussion, tape ou colle un message dans la case du haut, puis clique sur Encoder ou Décoder. Tu peux ensuite copier et coller le nouveau message. Tant que Murmelot est ouvert, il tient un journal de tous les messages que tu encodes ou décodes. Tu peux ouvrir ce journal depuis le menu Affichage. Si tu veux encoder un fichier texte, lance l&apos;encodeur/décodeur de fichiers texte depuis le menu Outils. Une fois dans la fenêtre, clique sur Fichier, Charger et choisis le fichier .txt à encoder. Clique ensuite sur Encoder, en bas de la fenêtre. Si tu encodes ou décodes un fichier texte que tu veux garder, tu peux l&apos;enregistrer depuis le menu Fichier. Voilà, c&apos;est à peu près tout ce qu&apos;il faut savoir sur The Murmelot. De nouvelles fonctions sont en préparation.</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>The specified file is too large.</source>
        <translation>Le fichier indiqué est trop volumineux.</translation>
    </message>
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
</context>
</TS>
