c.txt: \
 m.tmx \
 art/t.tsx \
 art/t.png
