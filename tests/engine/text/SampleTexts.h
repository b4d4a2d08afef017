// One short title and one sentence in each of the game's sixteen interface languages, for the
// text engine's smoke tests and its sample sheet. The sentences mix in digits, and the Arabic one
// a Latin word, so order and fallback fonts show.
#pragma once

struct SampleText {
    const char* language;
    const char* title;
    const char* sentence;
};

inline constexpr SampleText SAMPLE_TEXTS[] = {
    {"en", "Settings", "Pick a colour and stitch every cell of the picture. 3 of 12 done!"},
    {"ru", "Настройки", "Выберите цвет и вышейте каждую клетку картинки. Готово 3 из 12!"},
    {"tr", "Ayarlar", "Bir renk seçin ve resmin her hücresini işleyin. 12 resimden 3'ü bitti!"},
    {"zh", "设置", "选择一种颜色，绣出图画中的每一个格子。已完成 3/12！"},
    {"es", "Ajustes", "Elige un color y borda cada casilla del dibujo. ¡3 de 12 hechas!"},
    {"hi", "सेटिंग्स", "एक रंग चुनें और चित्र के हर खाने की कढ़ाई करें। 12 में से 3 पूरे हुए!"},
    {"bn", "সেটিংস", "একটি রং বেছে নিন এবং ছবির প্রতিটি ঘর সেলাই করুন। ১২টির মধ্যে ৩টি শেষ!"},
    {"pt", "Configurações", "Escolha uma cor e borde cada casa do desenho. 3 de 12 concluídas!"},
    {"ja", "設定", "色を選んで、絵のマスをひとつずつ刺しゅうしましょう。12個中3個完了！"},
    {"ko", "설정", "색을 고르고 그림의 모든 칸에 수를 놓으세요. 12개 중 3개 완료!"},
    {"fr", "Paramètres",
     "Choisissez une couleur et brodez chaque case du dessin. 3 sur 12 finies !"},
    {"de", "Einstellungen", "Wähle eine Farbe und sticke jedes Feld des Bildes. 3 von 12 fertig!"},
    {"ms", "Tetapan", "Pilih warna dan sulam setiap petak gambar. 3 daripada 12 siap!"},
    {"vi", "Cài đặt", "Chọn một màu và thêu từng ô của bức tranh. Đã xong 3 trên 12!"},
    {"it", "Impostazioni", "Scegli un colore e ricama ogni casella del disegno. 3 su 12 finite!"},
    {"ar", "الإعدادات", "اختر لونًا وطرّز كل خانة في الصورة. تم إنجاز 3 من 12 في Stitchbook!"},
};
