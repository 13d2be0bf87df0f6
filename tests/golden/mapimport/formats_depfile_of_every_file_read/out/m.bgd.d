out\ $$1.bgd: \
 m.tmx \
 my\ tiles/t.tsx
