// Two Blob downloads under the same name, as the page's CSV export does.
const save = (text, name) => {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/csv' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
};
save('premier;1\n', 'étalonnages.csv');
await new Promise((resolve) => setTimeout(resolve, 500));
save('second;2\n', 'étalonnages.csv');
return 'ok';
